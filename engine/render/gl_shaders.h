// The GLSL sources of the renderer's programs, without their "#version"
// line: the mesh program (its variants chosen by SHAPES, SURFACE and
// SHADOWS defines), the shadow casters' depth program, the sky and the
// high quality's edge smoothing over the finished scene.
#pragma once

namespace engine::glsl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSmoothVertex;
extern const char* const kSmoothFragment;

}  // namespace engine::glsl
