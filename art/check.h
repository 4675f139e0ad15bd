// The rules a picture must keep to be drawn by the intro's stream.
#pragma once

#include <string>
#include <vector>

#include "art/picture.h"

namespace art {

enum class Scene { logo = 1, board = 2 };

// Rows the stream can address for a scene: the canvas below its anchor row.
struct Canvas {
  int top;
  int bottom;
};
Canvas canvas_of(Scene scene);

// Every broken rule, one message per cell and rule, in row-major order:
// "FILE: row R, column C: RULE".
std::vector<std::string> picture_errors(const Picture& picture, Scene scene);

// Throws ArtError whose message lists every broken rule, one per line.
void check_picture(const Picture& picture, Scene scene);
inline void check_logo(const Picture& picture) { check_picture(picture, Scene::logo); }
inline void check_board(const Picture& picture) { check_picture(picture, Scene::board); }

}  // namespace art
