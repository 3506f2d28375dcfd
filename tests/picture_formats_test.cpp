#include <gtest/gtest.h>

#include "gfx/bitmaps.h"
#include "gfx/dib_file.h"
#include "gfx/fitted_picture.h"
#include "gfx/imaging_component.h"
#include "gfx/kept_pictures.h"
#include "gfx/picture_fit.h"
#include "gfx/picture_size.h"
#include "settings/settings_store.h"
#include "tests/support/bitmap_files.h"
#include "tests/support/dib_blocks.h"
#include "tests/support/input.h"
#include "tests/support/local_data_sandbox.h"
#include "tests/support/memory_use.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/screen_pictures.h"
#include "tests/support/seeded_runs.h"
#include "tests/support/shell_session.h"

#include <windows.h>
#include <tlhelp32.h>

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// PNG, JPEG and GIF pictures, made by tests/support/make_test_pictures.py, decoded by the system's
// imaging component and fitted to the picture square: their pixels in memory, on the screen of
// the real shell, and what bad files do.

namespace {

const COLORREF black = RGB(0, 0, 0);
const COLORREF red = RGB(200, 30, 30), blue = RGB(30, 60, 200), green = RGB(40, 180, 60),
               yellow = RGB(230, 200, 20), white = RGB(255, 255, 255);

std::string picturePath(const char *name)
{
    return windowsPathOf(TEST_PICTURES) + "\\" + name;
}

Bytes fileBytes(const std::string &path)
{
    Bytes data;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return data;
    data.resize(GetFileSize(file, NULL));
    DWORD read = 0;
    if (!ReadFile(file, data.data(), (DWORD)data.size(), &read, NULL) || read != data.size())
        data.clear();
    CloseHandle(file);
    return data;
}

bool closeTo(COLORREF shown, COLORREF wanted, int tolerance)
{
    return abs(GetRValue(shown) - GetRValue(wanted)) <= tolerance &&
           abs(GetGValue(shown) - GetGValue(wanted)) <= tolerance &&
           abs(GetBValue(shown) - GetBValue(wanted)) <= tolerance;
}

// The colour at (x, y), counted from the top, of a 24-bit bottom-up DIB.
COLORREF dibPixel(const PackedDib &dib, int x, int y)
{
    const BITMAPINFOHEADER &h = *dib.header;
    const BYTE *bits = (const BYTE *)(dib.header + 1);
    const BYTE *pixel = bits + (size_t)(h.biHeight - 1 - y) * dibRowBytes(h.biWidth) + 3 * x;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

// A fitted picture in memory, released whatever the test does.
struct Fitted {
    PackedDib dib;
    Fitted(const std::string &path, LONG side) : dib(loadFittedPicture(path.c_str(), side)) {}
    ~Fitted() { releasePackedDib(dib); }
};

// A point of the square and the colour it must have.
struct Spot {
    int x, y;
    COLORREF colour;
};

struct FitCase {
    const char *file;
    LONG side;
    int tolerance;  // JPEG's colours are near, not exact
    std::vector<Spot> spots;
};

// Where each picture must stand in its square, and black around it.
const FitCase fitCases[] = {
    // 240 by 120 shrinks to 120 by 60, at 30 from the top: red left, blue right.
    {"wide.png", 120, 0, {{20, 60, red}, {100, 60, blue}, {0, 30, red}, {119, 89, blue},
                          {60, 29, black}, {60, 90, black}, {60, 0, black}, {60, 119, black}}},
    // 120 by 360 shrinks to 40 by 120, at 40 from the left.
    {"tall.jpg", 120, 4, {{60, 60, green}, {40, 0, green}, {79, 119, green},
                          {39, 60, black}, {80, 60, black}, {0, 0, black}, {119, 119, black}}},
    // 100 by 50 grows to 120 by 60; its transparent half is black, the rest yellow.
    {"clear.gif", 120, 0, {{20, 60, black}, {100, 60, yellow}, {119, 30, yellow}, {60, 20, black}, {60, 100, black}}},
    // White at half opacity laid over black.
    {"alpha.png", 120, 1, {{0, 0, RGB(128, 128, 128)}, {60, 60, RGB(128, 128, 128)}, {119, 119, RGB(128, 128, 128)}}},
    // An animated GIF shows its first frame.
    {"animated.gif", 120, 0, {{0, 0, red}, {60, 60, red}, {119, 119, red}}},
    // The same size as the square: every column as it is, black and white by turns.
    {"stripes.png", 240, 0, {{0, 100, black}, {1, 100, white}, {2, 100, black}, {119, 5, white}, {238, 239, black},
                             {239, 239, white}}},
};

TEST(FittedPictures, StandCentredInTheSquareKeepingTheirProportionsWithBlackAround)
{
    for (const FitCase &c : fitCases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.side));
        Fitted fitted(picturePath(c.file), c.side);
        ASSERT_NE(fitted.dib.header, nullptr) << "refusal " << lastPictureRefusal;
        EXPECT_EQ(lastPictureRefusal, pictureLoaded);
        EXPECT_EQ(fitted.dib.header->biWidth, c.side);
        EXPECT_EQ(fitted.dib.header->biHeight, c.side);
        EXPECT_EQ(fitted.dib.header->biBitCount, 24);
        for (const Spot &spot : c.spots)
            EXPECT_PRED3(closeTo, dibPixel(fitted.dib, spot.x, spot.y), spot.colour, c.tolerance)
                << "at (" << spot.x << ", " << spot.y << ") " << colourText(dibPixel(fitted.dib, spot.x, spot.y));
    }
}

// One-pixel stripes shrunk to half: each square pixel averages a black and a white column, where
// taking every other column would show all black or all white.
TEST(FittedPictures, ShrinkByAveragingNotByDroppingPixels)
{
    Fitted fitted(picturePath("stripes.png"), 120);
    ASSERT_NE(fitted.dib.header, nullptr);
    int away = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 120; x++)
            away += !closeTo(dibPixel(fitted.dib, x, y), RGB(128, 128, 128), 1);
    EXPECT_EQ(away, 0) << "pixels that are not the stripes' average grey";
}

TEST(FittedPlace, KeepsProportionsAndCentres)
{
    const struct {
        LONG width, height, side;
        FittedPlace place;
    } cases[] = {
        {240, 120, 120, {0, 30, 120, 60}},   {120, 360, 120, {40, 0, 40, 120}}, {100, 50, 120, {0, 30, 120, 60}},
        {120, 120, 240, {0, 0, 240, 240}},   {1920, 1080, 120, {0, 26, 120, 68}}, {30000, 1, 120, {0, 59, 120, 1}},
        {1, 30000, 360, {179, 0, 1, 360}},   {121, 120, 120, {0, 0, 120, 119}},
    };
    for (const auto &c : cases) {
        FittedPlace place = fittedPlace(c.width, c.height, c.side);
        EXPECT_EQ(place.left, c.place.left) << c.width << " by " << c.height;
        EXPECT_EQ(place.top, c.place.top) << c.width << " by " << c.height;
        EXPECT_EQ(place.width, c.place.width) << c.width << " by " << c.height;
        EXPECT_EQ(place.height, c.place.height) << c.width << " by " << c.height;
    }
}

SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP b = {};
    GetObjectA(bitmap, sizeof b, &b);
    return {b.bmWidth, b.bmHeight};
}

// The kind is told by the content: a PNG under a bitmap's name is fitted, a bitmap file keeps
// its top-left corner at its own size, to be enlarged by the window.
TEST(ShownPictures, AreFittedByContentWhileBitmapsKeepTheirCorner)
{
    int fitted = -1;
    OwnedBitmap png(loadShownPicture(NULL, picturePath("wide-png.bmp").c_str(), 2, 0, &fitted));
    ASSERT_NE(png.handle, nullptr) << "refusal " << lastPictureRefusal;
    EXPECT_EQ(fitted, 1);
    EXPECT_EQ(bitmapSize(png.handle).cx, 240);
    EXPECT_EQ(bitmapSize(png.handle).cy, 240);

    TempFile bitmap(bitmapFile(patternPicture(240, 120, 7)));
    OwnedBitmap bmp(loadShownPicture(NULL, bitmap.path.c_str(), 2, 0, &fitted));
    ASSERT_NE(bmp.handle, nullptr);
    EXPECT_EQ(fitted, 0);
    EXPECT_EQ(bitmapSize(bmp.handle).cx, 120);
    EXPECT_EQ(bitmapSize(bmp.handle).cy, 120);
}

TEST(ShownPictures, BadFilesGiveNoneAndSayWhy)
{
    Bytes stripes = fileBytes(picturePath("stripes.png"));
    ASSERT_GT(stripes.size(), 100u);
    TempFile truncated(Bytes(stripes.begin(), stripes.begin() + stripes.size() / 2));
    TempFile empty((Bytes()));
    TempFile signatureOnly(Bytes(stripes.begin(), stripes.begin() + 8));
    const struct {
        std::string path;
        PictureRefusal refusal;
    } cases[] = {
        {picturePath("corrupt.png"), pictureNotDecoded},
        {picturePath("huge.png"), pictureTooLarge},
        {truncated.path, pictureNotDecoded},
        {signatureOnly.path, pictureNotDecoded},
        // Not a PNG, JPEG or GIF by its content: the bitmap loader judges it.
        {empty.path, pictureHeaderCut},
        {picturePath("no-such.png"), pictureMissing},
    };
    for (const auto &c : cases) {
        int fitted = -1;
        OwnedBitmap shown(loadShownPicture(NULL, c.path.c_str(), 1, 0, &fitted));
        EXPECT_EQ(shown.handle, nullptr) << c.path;
        EXPECT_EQ(lastPictureRefusal, c.refusal) << c.path;
    }
}

// The pixels that a picture needs decoded are counted before anything is decoded.
TEST(ShownPictures, LargestSizesAreRefusedBeforeDecoding)
{
    EXPECT_EQ(largestDecodedPixels, 64000000u);
    Bytes header = fileBytes(picturePath("huge.png"));
    ASSERT_GT(header.size(), 24u);
    const struct {
        DWORD width, height;
        PictureRefusal refusal;
    } cases[] = {
        {8001, 8000, pictureTooLarge},
        {32769, 100, pictureTooLarge},
        // Within the limits: decoded, and its missing pixels make it fail.
        {8000, 8000, pictureNotDecoded},
    };
    for (const auto &c : cases) {
        Bytes png = header;
        for (int i = 0; i < 4; i++) {
            png[16 + i] = (BYTE)(c.width >> (24 - 8 * i));
            png[20 + i] = (BYTE)(c.height >> (24 - 8 * i));
        }
        DWORD crc = 0xFFFFFFFF;
        for (size_t i = 12; i < 29; i++) {
            crc ^= png[i];
            for (int k = 0; k < 8; k++)
                crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        crc = ~crc;
        for (int i = 0; i < 4; i++)
            png[29 + i] = (BYTE)(crc >> (24 - 8 * i));
        PackedDib dib = fitPictureData(png.data(), (DWORD)png.size(), 120);
        EXPECT_EQ(dib.header, nullptr) << c.width << " by " << c.height;
        EXPECT_EQ(lastPictureRefusal, c.refusal) << c.width << " by " << c.height;
        releasePackedDib(dib);
    }
}

// The sizes that each format states in its headers, read before the imaging component sees
// the file: a JPEG's frame header behind other segments and stray bytes, every frame of a GIF.
TEST(StatedSizes, AreReadFromEachFormatsHeaders)
{
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0x12, 0x34, 0xFF, 0xDB, 0x00, 0x03, 0x00,
                        0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x23, 0x28, 0x1F, 0x40, 0x01, 0x01, 0x11, 0x00};
    // A screen of 10 by 10 without a colour table; two images of 6000 by 6000, each one byte of
    // data behind a graphic control extension.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0x00, 0, 0};
    for (int i = 0; i < 2; i++) {
        Bytes extension = {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00};
        Bytes image = {0x2C, 0, 0, 0, 0, 0x70, 0x17, 0x70, 0x17, 0x00, 0x07, 0x01, 0x00, 0x00};
        gif.insert(gif.end(), extension.begin(), extension.end());
        gif.insert(gif.end(), image.begin(), image.end());
    }
    gif.push_back(0x3B);
    Bytes png = fileBytes(picturePath("wide.png"));
    const struct {
        const char *what;
        Bytes data;
        PictureFormat format;
        int found;
        UINT longestSide;
        unsigned long long pixels;
    } cases[] = {
        {"png", png, picturePngFormat, 1, 240, 240 * 120},
        {"png cut in its header", Bytes(png.begin(), png.begin() + 20), picturePngFormat, 0, 0, 0},
        {"jpeg", jpeg, pictureJpegFormat, 1, 9000, 9000ull * 8000},
        {"jpeg without a frame header", Bytes(jpeg.begin(), jpeg.begin() + 15), pictureJpegFormat, 0, 0, 0},
        {"gif", gif, pictureGifFormat, 1, 6000, 2 * 6000ull * 6000},
        {"gif without an image", Bytes(gif.begin(), gif.begin() + 13), pictureGifFormat, 0, 0, 0},
    };
    for (const auto &c : cases) {
        StatedSize stated = {};
        EXPECT_EQ(statedPictureSize(c.data.data(), (DWORD)c.data.size(), c.format, &stated), c.found) << c.what;
        if (!c.found)
            continue;
        EXPECT_EQ(stated.longestSide, c.longestSide) << c.what;
        EXPECT_EQ(stated.pixels, c.pixels) << c.what;
    }
    // Each of the GIF's frames is within the limit, both together are not.
    PackedDib dib = fitPictureData(gif.data(), (DWORD)gif.size(), 120);
    EXPECT_EQ(dib.header, nullptr);
    EXPECT_EQ(lastPictureRefusal, pictureTooLarge);
}

// Twelve large pictures one after another: the peak working set rises by the one being
// decoded, not by all of them.
TEST(ShownPictures, DecodingFreesEachPictureBeforeTheNext)
{
    const std::string big = picturePath("big.png");
    SIZE_T before = memoryOf().WorkingSetSize;
    ASSERT_TRUE(restartPeakWorkingSet());
    int fitted = 0;
    OwnedBitmap first(loadShownPicture(NULL, big.c_str(), 1, 0, &fitted));
    ASSERT_NE(first.handle, nullptr) << "refusal " << lastPictureRefusal;
    SIZE_T afterOne = memoryOf().PeakWorkingSetSize;
    for (int i = 1; i < 12; i++) {
        OwnedBitmap next(loadShownPicture(NULL, big.c_str(), 1, 0, &fitted));
        ASSERT_NE(next.handle, nullptr);
    }
    SIZE_T afterTwelve = memoryOf().PeakWorkingSetSize;
    printf("6000x4000 PNG: peak working set %lu KB before, %lu KB after one picture, %lu KB after twelve\n",
           (unsigned long)(before >> 10), (unsigned long)(afterOne >> 10), (unsigned long)(afterTwelve >> 10));
    const SIZE_T onePicture = 6000 * 4000 * 4;
    EXPECT_LT(afterOne - before, 2 * onePicture);
    EXPECT_LT(afterTwelve - afterOne, (SIZE_T)(8 << 20));
}

// Fitted pictures kept between starts. A kept square is told from a decoded one by painting it
// grey in its file: the grey shows while the picture's file is unchanged, and any change shows
// the picture again.
class KeptPictures : public ::testing::Test {
protected:
    LocalDataSandbox localData;
    const Bytes widePng = fileBytes(picturePath("wide.png"));
    const COLORREF grey = RGB(0x40, 0x40, 0x40);

    void SetUp() override { setSettingsBase(shellSettingsKey); }
    void TearDown() override { releaseSettings(); }

    // The colour at (x, y) of the picture shown for `path` at `scale`; white for none.
    COLORREF shownAt(const std::string &path, int scale, int x, int y)
    {
        int fitted = 0;
        OwnedBitmap shown(loadShownPicture(NULL, path.c_str(), scale, 1, &fitted));
        if (shown.handle == NULL)
            return white;
        HDC dc = CreateCompatibleDC(NULL);
        HGDIOBJ old = SelectObject(dc, shown.handle);
        COLORREF colour = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return colour;
    }

    // The one kept file, or "" when there is not exactly one.
    std::string keptFile() const
    {
        std::vector<std::string> files = localData.keptFiles();
        return files.size() == 1 ? files[0] : "";
    }

    static DWORD keptSize(LONG side) { return sizeof(PictureFileState) + dibRowBytes(side) * side; }

    // Paints the kept square one grey, leaving what it says of the picture's file.
    void paintKeptGrey()
    {
        Bytes kept = fileBytes(keptFile());
        ASSERT_EQ(kept.size(), keptSize(120));
        std::fill(kept.begin() + sizeof(PictureFileState), kept.end(), (BYTE)0x40);
        ASSERT_TRUE(writeWholeFile(keptFile(), kept.data(), kept.size()));
    }
};

void laterWrite(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    FILETIME written;
    GetFileTime(file, NULL, NULL, &written);
    ULARGE_INTEGER time = {{written.dwLowDateTime, written.dwHighDateTime}};
    time.QuadPart += 24ull * 3600 * 10000000;
    written = {time.LowPart, time.HighPart};
    SetFileTime(file, NULL, NULL, &written);
    CloseHandle(file);
}

void changeKept(const std::string &path, size_t at, size_t cut)
{
    Bytes kept = fileBytes(path);
    if (at < kept.size())
        kept[at] ^= 0xff;
    kept.resize(kept.size() - (cut < kept.size() ? cut : kept.size()));
    writeWholeFile(path, kept.data(), kept.size());
}

TEST_F(KeptPictures, AreShownWhileThePictureIsUnchangedAndDecodedAgainAfterAnyChange)
{
    TempFile picture(widePng);
    const Bytes tallJpeg = fileBytes(picturePath("tall.jpg"));
    const size_t none = (size_t)-1;
    const struct {
        const char *change;
        int scale;
        std::function<void(const std::string &kept)> make;
        POINT spot;
        COLORREF colour;
    } cases[] = {
        {"none", 1, [](const std::string &) {}, {20, 60}, grey},
        {"a later write", 1, [&](const std::string &) { laterWrite(picture.path); }, {20, 60}, red},
        {"other content", 1,
         [&](const std::string &) { writeWholeFile(picture.path, tallJpeg.data(), tallJpeg.size()); }, {60, 60},
         green},
        {"another side", 2, [](const std::string &) {}, {40, 120}, red},
        {"a kept file cut short", 1, [&](const std::string &kept) { changeKept(kept, none, 1); }, {20, 60}, red},
        {"a kept file of another version", 1, [&](const std::string &kept) { changeKept(kept, 6, 0); }, {20, 60},
         red},
        {"an empty kept file", 1, [&](const std::string &kept) { changeKept(kept, none, keptSize(120)); }, {20, 60},
         red},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(writeWholeFile(picture.path, widePng.data(), widePng.size()));
        EXPECT_TRUE(closeTo(shownAt(picture.path, 1, 20, 60), red, 0));
        ASSERT_NO_FATAL_FAILURE(paintKeptGrey());
        ASSERT_TRUE(closeTo(shownAt(picture.path, 1, 20, 60), grey, 0)) << "the kept square was not used";
        c.make(keptFile());
        COLORREF shown = shownAt(picture.path, c.scale, c.spot.x, c.spot.y);
        EXPECT_TRUE(closeTo(shown, c.colour, 4)) << colourText(shown) << ", want " << colourText(c.colour);
        ASSERT_FALSE(keptFile().empty()) << localData.keptFiles().size() << " kept files";
        EXPECT_EQ(fileBytes(keptFile()).size(), keptSize(120 * c.scale));
    }
}

// Bitmaps are read as they are; where no folder can be made, pictures still show.
TEST_F(KeptPictures, NothingIsKeptOfBitmapsOrWhereNoFolderCanBeMade)
{
    TempFile picture(widePng);
    TempFile bitmap(bitmapFile(patternPicture(120, 120, 4)));
    int fitted = 0;
    OwnedBitmap shownBitmap(loadShownPicture(NULL, bitmap.path.c_str(), 1, 1, &fitted));
    EXPECT_NE(shownBitmap.handle, nullptr);
    EXPECT_TRUE(localData.keptFiles().empty());

    // A file where the folder of pictures would be.
    std::string blocked = localData.picturesFolder();
    blocked.pop_back();
    const std::string product = blocked.substr(0, blocked.rfind('\\'));
    CreateDirectoryA(product.substr(0, product.rfind('\\')).c_str(), NULL);
    CreateDirectoryA(product.c_str(), NULL);
    ASSERT_TRUE(writeWholeFile(blocked, "x", 1));
    EXPECT_TRUE(closeTo(shownAt(picture.path, 1, 20, 60), red, 0));
    EXPECT_TRUE(localData.keptFiles().empty());

    SetEnvironmentVariableA("LOCALAPPDATA", NULL);
    EXPECT_TRUE(closeTo(shownAt(picture.path, 1, 20, 60), red, 0));
}

// Mutated PNG, JPEG and GIF files, decoded in this process: each gives a square or none, in
// bounded time, and never a crash.
void fixPngChecksums(Bytes &png)
{
    size_t at = 8;
    while (at + 12 <= png.size()) {
        DWORD length = (DWORD)png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (length > png.size() - at - 12)
            return;
        DWORD crc = 0xFFFFFFFF;
        for (size_t i = at + 4; i < at + 8 + length; i++) {
            crc ^= png[i];
            for (int k = 0; k < 8; k++)
                crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        crc = ~crc;
        for (int i = 0; i < 4; i++)
            png[at + 8 + length + i] = (BYTE)(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

void mutate(Bytes &data, Random &random)
{
    static const BYTE interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x10, 0x40};
    switch (random.below(5)) {
    case 0: // flip bits
        for (DWORD n = 1 + random.below(8); n > 0; n--)
            data[random.below((DWORD)data.size())] ^= (BYTE)(1 << random.below(8));
        break;
    case 1: // bytes that sizes and counts are made of
        for (DWORD n = 1 + random.below(4); n > 0; n--)
            data[random.below((DWORD)data.size())] = random.pick(interesting);
        break;
    case 2: // cut short
        data.resize(random.below((DWORD)data.size()) + 1);
        break;
    case 3: { // a run of bytes written over somewhere
        DWORD at = random.below((DWORD)data.size()), count = 1 + random.below(64);
        for (DWORD i = 0; i < count && at + i < data.size(); i++)
            data[at + i] = (BYTE)random.next();
        break;
    }
    default: { // bytes taken out or put in
        DWORD at = random.below((DWORD)data.size()), count = 1 + random.below(16);
        if (random.percent(50))
            data.erase(data.begin() + at, data.begin() + std::min<size_t>(data.size(), at + count));
        else
            data.insert(data.begin() + at, count, (BYTE)random.next());
        break;
    }
    }
}

TEST(FittedPictureMutations, GiveASquareOrNoneWithoutCrashingOrHanging)
{
    const char *seeds[] = {"wide.png", "alpha.png", "stripes.png", "tall.jpg", "clear.gif", "animated.gif"};
    std::vector<Bytes> pictures;
    for (const char *name : seeds) {
        pictures.push_back(fileBytes(picturePath(name)));
        ASSERT_FALSE(pictures.back().empty()) << name;
    }
    const unsigned long long seed = runSeed("fitted picture mutations");
    const unsigned long runs = runCount(3000, 30000);
    unsigned long loaded = 0;
    double slowest = 0;
    for (unsigned long i = 0; i < runs; i++) {
        Random random = caseRandom(seed, i);
        const size_t which = random.below((DWORD)pictures.size());
        Bytes data = pictures[which];
        for (DWORD n = 1 + random.below(3); n > 0 && !data.empty(); n--)
            mutate(data, random);
        // Most of a PNG's checks are its checksums: half the time they are made right again.
        if (which < 3 && random.percent(50))
            fixPngChecksums(data);
        const LONG side = 120 * (LONG)(1 + random.below(3));
        double started = nowMs();
        PackedDib dib = fitPictureData(data.data(), (DWORD)data.size(), side);
        double took = nowMs() - started;
        slowest = took > slowest ? took : slowest;
        if (dib.header != NULL) {
            loaded++;
            EXPECT_EQ(dib.header->biWidth, side) << "case " << i;
            EXPECT_EQ(dib.header->biHeight, side) << "case " << i;
            EXPECT_EQ(dib.size, sizeof(BITMAPINFOHEADER) + dibRowBytes(side) * side) << "case " << i;
        } else {
            EXPECT_NE(lastPictureRefusal, pictureLoaded) << "case " << i;
        }
        releasePackedDib(dib);
        ASSERT_LT(took, 5000.0) << "case " << i << " of seed " << seed;
    }
    printf("%lu mutated pictures, %lu decoded, slowest %.1f ms\n", runs, loaded, slowest);
    EXPECT_GT(loaded, 0u);
    EXPECT_LT(loaded, runs);
}

// The real shell on a 24-bit display, with pictures of each kind, read back from the screen.
class PicturesOnScreen : public ShellSession {
protected:
    std::vector<HWND> pictures;

    void start()
    {
        ASSERT_TRUE(startShell());
        for (HWND frame : frames())
            pictures.push_back(pictureIn(frame));
        ASSERT_EQ((int)pictures.size(), tables);
    }

    // Whether the shell's process has loaded the module of that file name.
    bool shellHasModule(const char *fileName) const
    {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, shell->id());
        MODULEENTRY32 entry{};
        entry.dwSize = sizeof entry;
        bool found = false;
        for (BOOL more = Module32First(snapshot, &entry); more && !found; more = Module32Next(snapshot, &entry))
            found = lstrcmpiA(entry.szModule, fileName) == 0;
        CloseHandle(snapshot);
        return found;
    }

    // Waits until the picture shows every spot; the last capture's first difference otherwise.
    ::testing::AssertionResult showsSpots(int table, const std::vector<Spot> &spots, int tolerance)
    {
        std::string wrong;
        waitUntil([&] {
            Capture shown = captureWindow(pictures[table]);
            wrong.clear();
            for (const Spot &spot : spots)
                if (wrong.empty() && !closeTo(shown.at(spot.x, spot.y), spot.colour, tolerance))
                    wrong = "(" + std::to_string(spot.x) + ", " + std::to_string(spot.y) + ") shows " +
                            colourText(shown.at(spot.x, spot.y)) + ", want " + colourText(spot.colour);
            return wrong.empty();
        }, 5000);
        if (!wrong.empty())
            return ::testing::AssertionFailure() << "table " << table << ": " << wrong;
        return ::testing::AssertionSuccess();
    }
};

// As they are first shown, and again after a change of the display, which loads them anew.
TEST_F(PicturesOnScreen, EachKindIsFittedOrCutAsItsContentSaysAndBadOnesShowThePlaceholder)
{
    IndexedPicture cornerArt = patternPicture(240, 120, 9);
    TempFile bitmap(bitmapFile(cornerArt));
    addTable("Wide", "C:\\Tables\\wide.exe", 1, picturePath("wide.png"));
    addTable("Tall", "C:\\Tables\\tall.exe", 2, picturePath("tall.jpg"));
    addTable("Clear", "C:\\Tables\\clear.exe", 3, picturePath("clear.gif"));
    addTable("Named", "C:\\Tables\\named.exe", 4, picturePath("wide-png.bmp"));
    addTable("Corner", "C:\\Tables\\corner.exe", 5, bitmap.path);
    addTable("Corrupt", "C:\\Tables\\corrupt.exe", 6, picturePath("corrupt.png"));
    addTable("Huge", "C:\\Tables\\huge.exe", 7, picturePath("huge.png"));
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<Spot> wide = {{20, 60, red}, {100, 60, blue}, {60, 20, black}, {60, 100, black}};
    IndexedPicture placeholder = resourcePicture("NO_PB_BMP");
    for (const char *when : {"first shown", "after a display change"}) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(showsSpots(0, wide, 0));
        EXPECT_TRUE(showsSpots(1, {{60, 60, green}, {20, 60, black}, {100, 60, black}}, 4));
        EXPECT_TRUE(showsSpots(2, {{20, 60, black}, {100, 60, yellow}, {60, 20, black}}, 0));
        EXPECT_TRUE(showsSpots(3, wide, 0));
        EXPECT_TRUE(waitUntil([&] { return (bool)sameCorner(captureWindow(pictures[4]), cornerArt, 120, 120); }, 5000))
            << sameCorner(captureWindow(pictures[4]), cornerArt, 120, 120).message();
        for (int table : {5, 6}) {
            const std::string name = table == 5 ? "Corrupt" : "Huge";
            EXPECT_TRUE(waitUntil([&] { return (bool)showsPlaceholder(captureWindow(pictures[table]), placeholder, name); },
                                  5000))
                << showsPlaceholder(captureWindow(pictures[table]), placeholder, name).message();
        }
        sendDisplayChange();
    }
    EXPECT_TRUE(shellHasModule("windowscodecs.dll"));
}

// A catalogue of bitmaps starts as it always has, without the imaging component. (Whether COM
// runs cannot be seen here: under Wine the system's own libraries start it on the shell's thread
// for bitmaps as well.)
TEST_F(PicturesOnScreen, BitmapsAloneDoNotLoadTheImagingComponent)
{
    IndexedPicture art = patternPicture(120, 120, 5);
    TempFile bitmap(bitmapFile(art));
    addTable("Bitmap", "C:\\Tables\\bitmap.exe", 1, bitmap.path);
    addTable("None", "C:\\Tables\\none.exe", 2);
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(waitUntil([&] { return (bool)showsPicture(captureWindow(pictures[0]), art); }, 5000));
    EXPECT_FALSE(shellHasModule("windowscodecs.dll"));
}

// The next start shows the pictures the first one fitted without decoding them again.
TEST_F(PicturesOnScreen, TheNextStartShowsKeptPicturesWithoutTheImagingComponent)
{
    addTable("Wide", "C:\\Tables\\wide.exe", 1, picturePath("wide.png"));
    const std::vector<Spot> wide = {{20, 60, red}, {100, 60, blue}, {60, 20, black}};
    for (const char *start : {"first", "next"}) {
        SCOPED_TRACE(start);
        pictures.clear();
        ASSERT_NO_FATAL_FAILURE(this->start());
        EXPECT_TRUE(showsSpots(0, wide, 0));
        EXPECT_EQ(shellHasModule("windowscodecs.dll"), start[0] == 'f');
        endShell();
    }
    EXPECT_EQ(localData.keptFiles().size(), 1u);
}

// Large pictures are decoded after the window shows, one at a time, and a click between two of
// them is answered at once, not after the last.
TEST_F(PicturesOnScreen, TheWindowComesFirstAndAnswersWhileLargePicturesAreDecoded)
{
    const int count = 6;
    // A file each, as a catalogue has: one picture is decoded once and then kept.
    const Bytes big = fileBytes(picturePath("big.png"));
    std::vector<std::unique_ptr<TempFile>> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(std::make_unique<TempFile>(big));
        addTable("Big " + std::to_string(i), "C:\\Tables\\big" + std::to_string(i) + ".exe", i + 1,
                 files.back()->path);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    auto painted = [&](int table) { return captureWindow(pictures[table]).at(60, 60) != black; };
    EXPECT_FALSE(painted(count - 1)) << "every picture was decoded before the window showed";
    // Paints come after input, so the screen cannot tell when the click was answered: the time
    // can. At least three pictures remain after the one being decoded when the click comes.
    DWORD clicked = GetTickCount();
    PostMessageA(pictures[2], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
    PostMessageA(pictures[2], WM_LBUTTONUP, 0, MAKELPARAM(60, 60));
    EXPECT_TRUE(waitUntil([&] { return shows("Big 2"); }, 60000));
    DWORD answered = GetTickCount() - clicked;
    EXPECT_TRUE(waitUntil([&] { return painted(count - 1); }, 60000));
    DWORD allPainted = GetTickCount() - clicked;
    EXPECT_LT(answered, allPainted / 2) << "the click was answered after " << answered << " ms, the last picture painted after "
                                        << allPainted << " ms";
}

// Without the imaging component the shell runs and shows the placeholder for a PNG, and bitmaps
// as ever. Wine is told not to load the component for the shell, as a system without it would.
const char shellDllOverrides[] = "Software\\Wine\\AppDefaults\\pinballshell.exe\\DllOverrides";

struct NoImagingForTheShell {
    bool made = RegSetKeyValueA(HKEY_CURRENT_USER, shellDllOverrides, "windowscodecs", REG_SZ, "", 1) == ERROR_SUCCESS;
    ~NoImagingForTheShell()
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, shellDllOverrides);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\pinballshell.exe");
    }
};

TEST_F(PicturesOnScreen, WithoutTheImagingComponentAPngShowsThePlaceholder)
{
    NoImagingForTheShell without;
    ASSERT_TRUE(without.made);
    IndexedPicture art = patternPicture(120, 120, 3);
    TempFile bitmap(bitmapFile(art));
    addTable("Wide", "C:\\Tables\\wide.exe", 1, picturePath("wide.png"));
    addTable("Bitmap", "C:\\Tables\\bitmap.exe", 2, bitmap.path);
    ASSERT_NO_FATAL_FAILURE(start());
    IndexedPicture placeholder = resourcePicture("NO_PB_BMP");
    EXPECT_TRUE(waitUntil([&] { return (bool)showsPlaceholder(captureWindow(pictures[0]), placeholder, "Wide"); }, 5000))
        << showsPlaceholder(captureWindow(pictures[0]), placeholder, "Wide").message() << " at (20, 60) "
        << colourText(captureWindow(pictures[0]).at(20, 60));
    EXPECT_TRUE(waitUntil([&] { return (bool)showsPicture(captureWindow(pictures[1]), art); }, 5000))
        << showsPicture(captureWindow(pictures[1]), art).message();
}

} // namespace
