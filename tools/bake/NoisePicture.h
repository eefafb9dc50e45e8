#pragma once
// Pictures made from noise alone: the sky behind everything, cloud sprites for the sky's particles, and the explosion
// and smoke frame sequences. A .noise source names its kind and a few numbers:
//   kind sky|cloud|explosion|smoke
//   size WIDTH HEIGHT
//   frames COUNT          (explosion and smoke: the pictures <path>/0, <path>/1, ...)
//   seed NUMBER

#include <string>
#include <vector>

#include "bake/Baked.h"
#include "bake/ThreadPool.h"

namespace bake {

std::vector<Picture> BakeNoisePicture(const std::string& text, const std::string& path, const std::string& group,
                                      ThreadPool& pool);

}  // namespace bake
