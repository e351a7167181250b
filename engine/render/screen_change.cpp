/*
 * Serialises the stamp and ImGui's draw data into one byte buffer, then compares it with the
 * buffer kept from the previous call. Null or invalid data adds just a false flag, so two such
 * calls with equal stamps match.
 */
#include "engine/render/screen_change.h"

#include <imgui.h>

#include <cstring>

namespace engine {

namespace {

// Copies the object's raw bytes, so T must be trivially copyable and free of padding, whose stray
// values could make equal frames differ.
template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

void PutBytes(std::vector<unsigned char>& out, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  out.insert(out.end(), p, p + n);
}

}  // namespace

bool ScreenChange::Same(const ImDrawData* d, uint64_t stamp) {
  std::vector<unsigned char>& out = now_;
  out.clear();
  Put(out, stamp);
  const bool valid = d && d->Valid;
  Put(out, valid);
  if (valid) {
    Put(out, d->DisplayPos);
    Put(out, d->DisplaySize);
    Put(out, d->FramebufferScale);
    Put(out, d->CmdListsCount);
    for (int i = 0; i < d->CmdListsCount; ++i) {
      const ImDrawList* l = d->CmdLists[i];
      // Sizes precede contents, so bytes cannot shift between buffers or lists and still match.
      Put(out, l->VtxBuffer.Size);
      Put(out, l->IdxBuffer.Size);
      Put(out, l->CmdBuffer.Size);
      PutBytes(out, l->VtxBuffer.Data, size_t(l->VtxBuffer.Size) * sizeof(ImDrawVert));
      PutBytes(out, l->IdxBuffer.Data, size_t(l->IdxBuffer.Size) * sizeof(ImDrawIdx));
      // Field by field: the struct's padding says nothing.
      for (const ImDrawCmd& c : l->CmdBuffer) {
        Put(out, c.ClipRect);
        Put(out, c.TextureId);
        Put(out, c.VtxOffset);
        Put(out, c.IdxOffset);
        Put(out, c.ElemCount);
        Put(out, c.UserCallback);
        Put(out, c.UserCallbackData);
      }
    }
  }
  const bool same = valid_ && out.size() == last_.size() && std::memcmp(out.data(), last_.data(), out.size()) == 0;
  // Must follow the comparison, since out refers to now_; the old storage becomes the next call's
  // scratch buffer.
  last_.swap(now_);
  valid_ = true;
  return same;
}

}  // namespace engine
