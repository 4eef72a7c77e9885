#pragma once

namespace kavrit {

// The level of a deflate stream started at zlib's default (TQDeflateDefaultLevel.cpp).
inline constexpr int kTQDeflateDefaultLevel = 4;

}  // namespace kavrit
