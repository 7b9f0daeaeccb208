/*
 * Runs decoding and dewarping against test plugins and checks what is loaded, what is called and
 * what picture comes out. The loading tests start a small host program in a fresh folder and
 * compare what it prints. The others install a scoped plugin in this process, which must be there
 * before a decoder is opened or a dewarper is set. A hardware plugin logs the calls made to it,
 * and a dewarp plugin shows its work in positions, settings and pixels.
 */
#include <gmock/gmock.h>
#include <hxapi/plugins/common.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "decode/pictures.h"
#include "decode/ptz/dewarp_digital_ptz.h"
#include "decode/ptz/digital_ptz_holder.h"
#include "decode/video/codec_libraries.h"
#include "support/environment.h"
#include "support/test_plugins.h"

namespace hx::test {
namespace {

using enum HardwareRole;
using testing::EndsWith;
using testing::HasSubstr;

// The tests below repeat the size 64x48 as literals, so a change here must be made there too.
VideoStream Tiny(int frames = 1, int bFrames = 0) {
  return MakeVideoStream({.codec = kH264, .width = 64, .height = 48, .frames = frames, .bFrames = bFrames});
}

/// All that a small host prints, with these files, or those of these folders, and FIFOs of these names in its folder.
/// A host that hangs is ended after 20 seconds.
std::string RunHost(const std::vector<std::string>& beside, const std::string& variables = "",
                    const std::vector<std::string>& fifos = {}) {
  const TempFolder folder;
  std::filesystem::copy(HostFolder() + "/loading_host", folder.path());
  // Copying a folder without options takes its files but not its subfolders. PluginFolder()
  // therefore brings the plugins beside the host without the contents of its "incomplete" folder.
  for (const std::string& each : beside) std::filesystem::copy(each, folder.path());
  for (const std::string& name : fifos) EXPECT_EQ(mkfifo((folder / name).c_str(), 0600), 0) << name;
  // The variables stand before the command, so the shell sets them for this one run. If time runs
  // out, timeout exits with 124 and the check of the result fails.
  const std::string command =
      variables + " timeout 20 '" + folder / "loading_host" + "' >'" + folder / "output" + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return ReadWholeFile(folder / "output");
}

TEST(Loading, IsSilentAndNeverTakesTheDewarpPluginFromTheSearchPath) {
  // The host inherits this process's environment, and debug lines would spoil the exact
  // comparisons below.
  const ScopedEnv quiet("HXAPI_DEBUG", nullptr);
  EXPECT_EQ(RunHost({}), "decoder=1 hwdecomp=0 dewarp=0\n");
  EXPECT_EQ(RunHost({PluginFolder()}), "decoder=1 hwdecomp=1 dewarp=1\n");
  EXPECT_EQ(RunHost({}, "LD_LIBRARY_PATH='" + PluginFolder() + "'"), "decoder=1 hwdecomp=1 dewarp=0\n");

  // Under the name of every library that is looked for there.
  std::vector<std::string> fifos{"hwdecomp.so"};
  // Opening a FIFO for reading blocks until a writer comes, and none does here. A loader that
  // opened one of these would hang until the timeout.
  for (const auto& entry : std::filesystem::directory_iterator(PluginFolder() + "/incomplete")) {
    fifos.push_back(entry.path().filename());
  }
  EXPECT_EQ(RunHost({}, "", fifos), "decoder=1 hwdecomp=0 dewarp=0\n") << "what is no regular file is passed over";
}

TEST(Loading, PrefersTheHostsFolderAndDropsIncompleteLibrariesButNotTheirPlugin) {
  const std::string output = RunHost({PluginFolder() + "/incomplete"}, "HXAPI_DEBUG=1");
  EXPECT_THAT(output, HasSubstr(".60.100\nUnloading unsupported avcodec version\nIPP Version: libyuv "));
  EXPECT_THAT(output, EndsWith("decompress has no decoder!\ndecoder=0 hwdecomp=0 dewarp=0\n"));
  // The hardware plugin still counts as loaded although the incomplete libraries beside it leave
  // no decoder.
  EXPECT_THAT(RunHost({PluginFolder() + "/incomplete", PluginFolder() + "/hwdecomp.so"}),
              EndsWith("decoder=0 hwdecomp=1 dewarp=0\n"));
}

TEST(HardwarePlugin, SeesTheLifeOfAContextAndOutlastsItsDecoders) {
  const VideoStream stream = Tiny();
  ScopedHardwarePlugin plugin(kKeepsPictures);
  EXPECT_EQ(plugin.TakeCalls(), "mutex entryPoints ");
  CDecompressor().Open(kMpeg4, {64, 48});
  EXPECT_EQ(plugin.TakeCalls(), "");

  CDecompressor decoder = DecodeAll(stream);
  // The decoder still holds a picture here. It must stay readable after the unloading, and the log
  // below shows shutDown coming last, after the decoder's release and detach.
  UnloadCodecLibraries();
  // The expected picture has U and V swapped, which tells the plugin's output from an ordinary
  // decoding of the stream.
  EXPECT_EQ(Read(decoder), DecodeWithFfmpeg(stream, "yuv420p", "swapuv").at(0));
  decoder.Release();
  EXPECT_EQ(plugin.TakeCalls(), "attach(h264,64x48) decode(0) describe release detach shutDown ");
}

TEST(HardwarePlugin, EveryDescribedPictureIsReleasedOnce) {
  const struct {
    HardwareRole role;
    Rect source;
    int32_t result;
    const char* calls;
  } cases[] = {
      {kStandsAside, {0, 0, 64, 48}, 0, ""},
      {kDecodesIntoFrame, {0, 0, 64, 48}, 0, ""},
      {kDeclinesPictures, {0, 0, 64, 48}, kPictureNoSource, "describe "},
      {kOmitsPlane, {0, 0, 64, 48}, kPictureNoSource, "describe release "},
      {kKeepsPictures, {0, 0, 66, 48}, kPictureBadSourceRect, "describe release "},
  };
  const VideoStream stream = Tiny();
  for (const auto& each : cases) {
    ScopedHardwarePlugin plugin(each.role);
    CDecompressor decoder = DecodeAll(stream);
    // Drops the calls made while decoding, so that the log compared below holds those of
    // GetPicture alone.
    plugin.TakeCalls();
    // The temporary target lives until the end of this statement, so its memory outlasts the call.
    // A source 66 wide exceeds the 64 of the picture and is refused, yet the described picture
    // must still be released.
    EXPECT_EQ(decoder.GetPicture(OwnPicture(PixelFormat::kBgra, {8, 8}).picture, each.source, nullptr), each.result);
    EXPECT_EQ(plugin.TakeCalls(), each.calls);
  }
}

TEST(HardwarePlugin, AFailedDrainStillLowersThePendingCount) {
  ScopedHardwarePlugin plugin(kFailsToDrain);
  CDecompressor decoder;
  decoder.Open(kH264, {64, 48});
  for (const VideoFrame& frame : Tiny(4, 2).frames) decoder.Decompress(frame.data);
  ASSERT_EQ(decoder.pendingCount(), 2);
  // DecodeAll drains for as long as pendingCount() is above zero. If a failed drain left the count
  // at 2 instead of lowering it to 1, such a loop would never end.
  EXPECT_EQ(decoder.Decompress({}).used, -1);
  EXPECT_EQ(decoder.pendingCount(), 1);
  EXPECT_THAT(plugin.TakeCalls(), HasSubstr("decode(0) decode(1) decode(2) "));
}

TEST(HardwarePlugin, AContextThatDoesNotOpenHasNoPicture) {
  const ScopedHardwarePlugin plugin(kSpoilsContext);
  CDecompressor decoder;
  decoder.Open(kH264, {64, 48});
  EXPECT_EQ(decoder.Decompress(Tiny().frames[0].data).used, kDecodeNoDecoder);
  // A flush must do no harm without a working context, and the size given to Open still stands.
  decoder.Flush();
  EXPECT_FALSE(decoder.HasPicture());
  EXPECT_EQ(decoder.GetSize(), (Size{64, 48}));
}

TEST(Dewarp, RegistryAnswersOnlyWhileThePluginIsLoaded) {
  const auto answers = [] {
    return std::tuple(DewarpLibrary::GetLoadState(), DewarpLibrary::IsDewarpMode(kFisheyeMode),
                      DewarpLibrary::IsCameraSpecificMode(kOwnLensMode), DewarpLibrary::GetModeName(kFisheyeMode),
                      DewarpLibrary::GetModeFromName("Flat"), DewarpLibrary::GetModeForCamera("", "Panorama", ""));
  };
  // Asking must not load the plugin: the state is still kNotLoaded, and the answers are neutral
  // ones.
  EXPECT_EQ(answers(), std::tuple(DewarpLibrary::kNotLoaded, false, false, "", 0, 0));
  const ScopedDewarpPlugin plugin;
  EXPECT_EQ(answers(), std::tuple(0, true, true, "Fisheye", kFlatMode, kOwnLensMode));
  EXPECT_EQ(DewarpLibrary::GetModeName(99), "");
}

TEST(Dewarp, MovesReachTheDewarperEvenAfterUnloading) {
  const ScopedDewarpPlugin plugin;
  DewarpDigitalPTZBase ptz(kFisheyeMode, {});
  DewarpLibrary::Unload();

  ptz.SetPanTiltZoom({100, 200, 300});
  ptz.Pan(1, 1);
  ptz.Tilt(-1, 2);
  ptz.ZoomAt(1, 3, {5, 5});
  // Each move adds its first argument times one more than its second: 100 + 1 * 2 = 102, 200 - 1 *
  // 3 = 197 and 300 + 1 * 4 = 304.
  EXPECT_EQ(ptz.GetPanTiltZoom(), (PanTiltZoom{102, 197, 304}));
  EXPECT_TRUE(ptz.CanPan(1) && ptz.CanTilt(-1) && ptz.CanZoom(1) && ptz.CanZoom(-1));
  EXPECT_FALSE(ptz.CanPan(-1) || ptz.CanTilt(1));
  EXPECT_TRUE(ptz.TestSetting(1) && !ptz.CheckSetting(1));
  // The dewarper answers 2 here, while an object without one gives back the second argument, 3.
  EXPECT_EQ(ptz.MapValue(2, 3), 2);
}

TEST(Dewarp, HolderKeepsOnlyADewarperOfTheSameModeAndParameters) {
  const ScopedDewarpPlugin plugin;
  DigitalPTZHolder holder, copy;
  holder->SetEnabled(true);
  holder.SetDewarp(CDigitalPTZ::kNormalMode, {.r = 1});
  EXPECT_TRUE(holder->enabled() && holder == copy);

  holder.SetDewarp(kFisheyeMode, {.r = 1});
  holder->SetSetting(2);
  // The same mode and parameters again keep the object, so its setting of 2 survives.
  holder.SetDewarp(kFisheyeMode, {.r = 1});
  EXPECT_EQ(holder->GetSetting(), 2);
  // Recreate takes over mode and parameters but not the setting, so the two differ until the
  // copy's setting is 2 as well.
  copy.Recreate(holder);
  EXPECT_FALSE(copy == holder);
  copy->SetSetting(2);
  EXPECT_TRUE(copy == holder);

  holder.SetDewarp(kFisheyeMode, {.r = 2});
  // Other parameters bring a new object, which starts at setting 1.
  EXPECT_EQ(holder->GetSetting(), 1);
  holder->SetSetting(2);
  EXPECT_FALSE(copy == holder);
  holder.SetDewarp(kOwnLensMode, {.r = 2});
  EXPECT_EQ(holder->GetMode(), kOwnLensMode);
}

TEST(Dewarp, WithoutADewarperNothingMovesUntilTheObjectIsReplaced) {
  DigitalPTZHolder holder, copy;
  holder.SetDewarp(kFisheyeMode, {});
  holder->Pan(1, 1);
  EXPECT_EQ(holder->GetPanTiltZoom(), PanTiltZoom{});
  EXPECT_EQ(holder->GetSetting(), 1);
  EXPECT_EQ(holder->MapValue(2, 3), 3);
  EXPECT_FALSE(holder->CanPan(1) || holder->TestSetting(1) || holder.GetParameters());

  const ScopedDewarpPlugin plugin;
  copy.SetDewarp(kFisheyeMode, {});
  // Loading the plugin later does not revive the holder's object, which still has no dewarper and
  // so differs from the new one.
  EXPECT_FALSE(holder == copy);
  // The holder has no parameters to hand over, so the copy falls back to the normal mode.
  copy.Recreate(holder);
  EXPECT_EQ(copy->GetMode(), CDigitalPTZ::kNormalMode);
  // Mode and parameters are those of before, but an object without a dewarper is not kept.
  holder.SetDewarp(kFisheyeMode, {});
  EXPECT_TRUE(holder->CanPan(1));
}

TEST(Dewarp, PicturesPassThroughTheDewarperAndSomeLayoutsAreTurned) {
  const ScopedDewarpPlugin plugin;
  const VideoStream stream = Tiny();
  CDecompressor decoder = DecodeAll(stream);
  const Bytes upright = Read(decoder);
  const Bytes turned = DecodeWithFfmpeg(stream, "yuv420p", "hflip,vflip").at(0);
  const std::pair<DewarpParameters, const Bytes*> cases[] = {
      {{HXAPI_LAYOUT_I420}, &turned},
      {{HXAPI_LAYOUT_BGRX}, &turned},
      {{HXAPI_LAYOUT_BGR24}, &turned},
      {{HXAPI_LAYOUT_YV12}, &upright},
      {{HXAPI_LAYOUT_RGB24}, &upright},
      {{.lens = 99}, &upright},
      {{.lens = HXAPI_LAYOUT_I420, .scroll = kRefusesInput}, &upright},
      {{.lens = HXAPI_LAYOUT_I420, .scroll = kRefusesOutput}, &upright},
      {{.lens = HXAPI_LAYOUT_I420, .scroll = kGivesNoBuffer}, &upright},
      {{.lens = HXAPI_LAYOUT_I420, .scroll = kProcessFails}, &upright},
      {{.lens = HXAPI_LAYOUT_I420, .r = -1}, &upright},
  };
  // The test plugin reads its layout from lens and the step at which it fails from scroll.
  // Whenever it refuses or fails, the picture must come out upright rather than not at all.
  for (const auto& [parameters, expected] : cases) {
    DewarpDigitalPTZBase ptz(kFisheyeMode, parameters);
    // Until it is enabled, the dewarper must leave the picture untouched to the byte.
    EXPECT_EQ(Read(decoder, PixelFormat::kI420, {}, {}, &ptz), upright);
    ptz.SetEnabled(true);
    // The way through RGB clips the test card's colours.
    EXPECT_GT(ComparePictures(Read(decoder, PixelFormat::kI420, {}, {}, &ptz), *expected).psnr, 30)
        << parameters.lens << " " << parameters.scroll;
  }
}

TEST(Dewarp, ViewSizeIsEvenAndASourceRectangleFollowsIt) {
  const ScopedDewarpPlugin plugin;
  DewarpDigitalPTZBase ptz(kFisheyeMode, {.lens = HXAPI_LAYOUT_I420, .scroll = kHalvesView});
  ptz.SetEnabled(true);
  const OwnPicture odd(PixelFormat::kI420, {33, 21});
  Picture picture = odd.picture;
  ptz.Transform(picture, {39, 29});
  // 39x29 is rounded up to 40x30, which the plugin halves to 20x15.
  EXPECT_EQ(picture.size, (Size{20, 15}));
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{0, 0, 33, 21}));

  const VideoStream stream = Tiny();
  CDecompressor decoder = DecodeAll(stream);
  const Bytes part = Read(decoder, PixelFormat::kI420, {16, 12}, {32, 24, 32, 24}, &ptz);
  // The view's lower right quarter is the picture's upper left one, turned, with every second sample.
  const Bytes whole = Read(decoder);
  // Compares the 192 luma samples, which come first in I420. Sample 0 is row 22, column 30 of the
  // whole picture, and sample 191 is its row 0, column 0.
  for (int i = 0; i < 16 * 12; ++i) ASSERT_EQ(part[i], whole[2 * (11 - i / 16) * 64 + 2 * (15 - i % 16)]) << i;
}

}  // namespace
}  // namespace hx::test
