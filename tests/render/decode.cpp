/*
 * Decodes PNG and GIF files into RGB pixels so that tests can compare pictures by value, and gives
 * them file names and a byte writer. Both readers report a failure through gtest and still return,
 * so the caller goes on with an empty result. The GIF reader keeps one canvas through the whole
 * movie and copies it after each frame. An image still in colour numbers is mapped through its
 * palette to the same form, which makes it comparable with a decoded file.
 */
#include "tests/render/decode.h"

#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace render_test {

RgbPicture read_png(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified reader rejects a png_image whose version is not set or whose opaque
  // pointer is not null, hence the clearing first.
  image.version = PNG_IMAGE_VERSION;
  RgbPicture out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return out;
  }
  // Must be set before the buffer is sized: PNG_IMAGE_SIZE depends on the format, here 3 bytes a
  // pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(bytes.size() / 3);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return out;
}

GifMovie read_gif(const std::string& path) {
  GifMovie movie;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    ADD_FAILURE() << path << ": " << GifErrorString(error);
    return movie;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return movie;
  }
  RgbPicture canvas;
  canvas.width = gif->SWidth;
  canvas.height = gif->SHeight;
  canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, render::Rgb{});
  for (int e = 0; e < gif->ExtensionBlockCount; ++e) {
    const ExtensionBlock& block = gif->ExtensionBlocks[e];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
      movie.loops = true;
  }
  // Running sum of the delays: 5, 10 and 5 cs give starts of 0, 5 and 15.
  long start = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    // giflib keeps extensions read before an image with that image and trailing ones with the
    // file, so both places are searched.
    for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = saved.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
        movie.loops = true;
    }
    GraphicsControlBlock control{};
    // Stays in force for a frame without a control block; being -1, it matches no colour index.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    // The loop below only paints over what is there, which does not model these two disposal
    // modes.
    EXPECT_NE(control.DisposalMode, DISPOSE_BACKGROUND) << "frame " << i;
    EXPECT_NE(control.DisposalMode, DISPOSE_PREVIOUS) << "frame " << i;
    const GifImageDesc& desc = saved.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    EXPECT_FALSE(desc.Interlace);
    EXPECT_LE(desc.Left + desc.Width, canvas.width);
    EXPECT_LE(desc.Top + desc.Height, canvas.height);
    for (int y = 0; y < desc.Height; ++y)
      for (int x = 0; x < desc.Width; ++x) {
        int index = saved.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
        // A transparent pixel leaves the earlier frames' colour standing.
        if (index == control.TransparentColor) continue;
        const GifColorType& c = map->Colors[index];
        canvas.pixels[static_cast<std::size_t>(desc.Top + y) * canvas.width + desc.Left + x] = {c.Red, c.Green, c.Blue};
      }
    movie.frames.push_back({start, control.DelayTime, canvas});
    start += control.DelayTime;
  }
  DGifCloseFile(gif, &error);
  return movie;
}

RgbPicture colours_of(const render::Image& image, const render::Palette& palette) {
  RgbPicture out;
  out.width = image.width;
  out.height = image.height;
  for (std::uint8_t p : image.pixels) out.pixels.push_back(palette[p]);
  return out;
}

std::string temp_path(const std::string& suffix) {
  // Null outside a running test, so call this only from within one.
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised tests have '/' in their names, which would be taken as a folder.
  for (char& c : name)
    if (c == '/') c = '_';
  return std::string(ANSINTRO_BINARY_DIR) + "/tests/" + name + suffix;
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are flushed before the
  // function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace render_test
