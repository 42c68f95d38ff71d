#pragma once

#include <cstdint>

#include "guikit/rect.h"
#include "guikit/rendering_buffer_interface.h"

namespace guikit {

// Flat shapes for what is drawn without pictures (plates behind texts, the
// toolkit's own widgets): buffer pixels, colours 0x00RRGGBB, cut to the buffer.
void fill_rect(RenderingBufferInterface& buffer, const Rect& rect, uint32_t colour);
// A one-pixel outline just inside the rectangle.
void frame_rect(RenderingBufferInterface& buffer, const Rect& rect, uint32_t colour);

}  // namespace guikit
