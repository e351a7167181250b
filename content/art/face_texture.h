// The people's faces: eyes, brows, a nose's shade and a mouth painted in
// code on first use, laid on a head sphere by its own UVs (the face looks
// along the head's +Z). Near white elsewhere, so it multiplies the head's
// skin colour and one picture serves every skin tone.
//
//   head->texture = content::FaceTexture(variant);
//
// Call only where frames are drawn: headless runs paint nothing.
#pragma once

#include "engine/render/texture.h"

namespace content {

inline constexpr int kFaceVariants = 3;  // brows and mouths of a few shapes

engine::TexturePtr FaceTexture(int variant);

}  // namespace content
