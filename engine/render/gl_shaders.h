// The GLSL sources of the renderer's programs, without their "#version"
// line: the mesh program (its variants chosen by SHAPES, SURFACE and
// SHADOWS defines), the shadow casters' depth program and the sky.
#pragma once

namespace engine::glsl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace engine::glsl
