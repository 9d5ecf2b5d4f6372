#pragma once

// The pictures of the completion list items (XPM texts): 1 class or interface, 2 private,
// 3 protected, 4 other method, 5 private, 6 protected, 7 other field or variable, 8 package.
namespace JavaListImages {
constexpr int Count = 8;
// The XPM text of an image (1 to Count); an empty text outside.
const char* xpm(int image);
} // namespace JavaListImages
