#pragma once
// Pictures for judging the bake by eye: a small scene composed as the game would place the pieces (on grid cells, by
// their hot spots and baked mount points), and a sheet of every baked picture with its path. The scene is described in
// art/preview.scene:
//   size WIDTH HEIGHT
//   background PICTURE                 stretched over the whole scene
//   origin X Y                         the screen position of cell (0, 0)
//   place PICTURE cell I J | at X Y    its hot spot there
//   mount PICTURE on MODEL INDEX       on mount point INDEX of the last placed picture's baked model (its first state)

#include <map>
#include <string>
#include <vector>

#include "bake/Baked.h"

namespace bake {

// Returns the scene, or an empty picture when there is no description.
Image ComposeScene(const std::string& description, const std::map<std::string, const Picture*>& pictures,
                   const std::map<std::string, std::string>& models);
Image DrawContactSheet(const std::vector<const Picture*>& pictures, const Image& scene);

}  // namespace bake
