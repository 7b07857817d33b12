// Writes the avatar pictures of the catalogue, avatar_0.png to avatar_<N-1>.png, made by
// the game's own generator: the same pixels on every run.
//
//   wr_avatar_pictures FOLDER COUNT

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/AvatarArt.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wr_avatar_pictures FOLDER COUNT\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int count = std::atoi(argv[2]);
  if (count < 1) {
    std::fprintf(stderr, "wr_avatar_pictures: COUNT must be 1 or more\n");
    return 2;
  }
  constexpr int kSize = 256;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (int id = 0; id < count; ++id) {
    const std::string path = (folder / ("avatar_" + std::to_string(id) + ".png")).string();
    const wr::render::SurfacePtr picture = wr::render::MakeAvatarSurface(id, kSize);
    const bool saved = picture && IMG_SavePNG(picture.get(), path.c_str()) == 0;
    if (!saved) {
      std::fprintf(stderr, "wr_avatar_pictures: cannot write %s: %s\n", path.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
