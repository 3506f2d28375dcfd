/*
 * Lays out the benchmark's files, fills the per-user registry catalogue of tables and measures
 * executables. preparePlaces must run first: it copies the shell, its controller build and
 * stamp.exe into the run folder and writes the two bitmaps that the catalogue's tables point to.
 * writeCatalogue replaces the whole catalogue each time, and deleteCatalogue removes it once
 * measuring ends. sizeWithoutResources reads a whole PE file to find its resource section.
 */
#include "bench/bench.h"

#include <vector>

namespace {

const char catalogueKey[] = "Software\\Corvane\\Vantrel2Demo";
// Every catalogue has this many tables, whatever the number of pictures.
const int tableCount = 12;

std::string ownDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    // On a failed or truncated read the path is empty; find_last_of then gives npos, npos + 1 is
    // 0, and the result is empty too.
    std::string own(path, length < MAX_PATH ? length : 0);
    return own.substr(0, own.find_last_of('\\') + 1);
}

// Lowest byte first, the little-endian order of the BMP headers.
void put32(std::vector<BYTE> &bytes, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back((BYTE)(value >> shift));
}

void put16(std::vector<BYTE> &bytes, WORD value)
{
    bytes.push_back((BYTE)value);
    bytes.push_back((BYTE)(value >> 8));
}

/* A 24-bit picture in warm colours that change from pixel to pixel, written row by row: a
   colour everywhere, which tells the painted picture from the screen under it. */
bool writePicture(const std::string &path, LONG width, LONG height)
{
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to 16;
    // widths 120 and 4000 give 360 and 12000 with no padding.
    DWORD rowBytes = ((DWORD)width * 3 + 3) & ~3u;
    DWORD bitsBytes = rowBytes * (DWORD)height;
    std::vector<BYTE> header;
    // The BMP signature; 54 is the 14-byte file header plus the 40-byte info header, so the pixels
    // start right after them.
    put16(header, 0x4D42);
    put32(header, 54 + bitsBytes);
    put32(header, 0);
    put32(header, 54);
    put32(header, 40);
    put32(header, (DWORD)width);
    // A positive height stores the rows bottom-up.
    put32(header, (DWORD)height);
    put16(header, 1);
    put16(header, 24);
    // Compression (0, none), image size, resolutions and colour counts, all 0, which an
    // uncompressed 24-bit bitmap allows.
    for (int field = 0; field < 6; ++field)
        put32(header, 0);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, header.data(), (DWORD)header.size(), &written, NULL) &&
              written == header.size();
    std::vector<BYTE> row(rowBytes);
    for (LONG y = 0; ok && y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            // Bytes go blue, green, red: blue 40 to 71, green 60 to 155, red 157 to 220, so no
            // pixel is black.
            row[3 * x] = (BYTE)(40 + (x + y) % 32);
            row[3 * x + 1] = (BYTE)(60 + (3 * x + y) % 96);
            row[3 * x + 2] = (BYTE)(220 - (5 * y + x) % 64);
        }
        // Stops at the first failed row, leaving the file partly written and returning false.
        ok = WriteFile(file, row.data(), rowBytes, &written, NULL) && written == rowBytes;
    }
    CloseHandle(file);
    return ok;
}

bool setString(HKEY key, const char *name, const std::string &value)
{
    // The length counts the terminating NUL that a REG_SZ value carries.
    return RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)value.c_str(),
                          (DWORD)value.size() + 1) == ERROR_SUCCESS;
}

} // namespace

bool preparePlaces(BenchPlaces *places)
{
    places->benchDir = ownDirectory();
    places->runDir = places->benchDir + "run\\";
    places->shipped = places->benchDir + "..\\pinballshell.exe";
    // The size target is the release's: a 64-bit build is measured with the 32-bit file that
    // scripts/bench names here, built beside it.
    char release[MAX_PATH];
    // A result of 0 (not set) or not below the buffer size (too long) falls back to the shipped
    // shell.
    DWORD length = GetEnvironmentVariableA("PINBALL_RELEASE_SHELL", release, sizeof release);
    places->release = length > 0 && length < sizeof release ? release : places->shipped;
    places->shell = places->runDir + "pinballshell.exe";
    places->controllerShell = places->runDir + "pinballshell_controller.exe";
    places->floor = places->benchDir + "floor.exe";
    places->stamp = places->runDir + "stamp.exe";
    places->smallPicture = places->runDir + "small.bmp";
    places->bigPicture = places->runDir + "big.bmp";
    places->pngPicture = places->benchDir + "photo.png";
    places->jpegPicture = places->benchDir + "photo.jpg";
    // Its failure is ignored, as when the folder already exists.
    CreateDirectoryA(places->runDir.c_str(), NULL);
    // A logo movie beside the copy would be played first: the copy stands where there is none.
    DeleteFileA((places->runDir + "logo.avi").c_str());
    // FALSE lets each copy overwrite the one from an earlier run; the pictures are rewritten each
    // time too.
    return CopyFileA(places->shipped.c_str(), places->shell.c_str(), FALSE) &&
           CopyFileA((places->benchDir + "pinballshell_controller.exe").c_str(),
                     places->controllerShell.c_str(), FALSE) &&
           CopyFileA((places->benchDir + "stamp.exe").c_str(), places->stamp.c_str(), FALSE) &&
           writePicture(places->smallPicture, 120, 120) &&
           writePicture(places->bigPicture, 4000, 3000);
}

bool writeCatalogue(const std::string &tableExe, const std::string &picture)
{
    return writeCatalogue(tableExe, std::vector<std::string>(tableCount, picture));
}

bool writeCatalogue(const std::string &tableExe, const std::vector<std::string> &pictures)
{
    // Starts from nothing, so no table or value of an earlier catalogue can remain.
    deleteCatalogue();
    HKEY base;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, catalogueKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &base,
                        NULL) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    // The base key lists Table0 to Table11, each naming its subkey Bench Table 1 to Bench Table
    // 12, whose Table Id is 1 to 12; the first failure stops the loop.
    for (int i = 0; ok && i < tableCount; ++i) {
        std::string subkey = "Bench Table " + std::to_string(i + 1);
        HKEY table;
        ok = setString(base, ("Table" + std::to_string(i)).c_str(), subkey) &&
             RegCreateKeyExA(base, subkey.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &table,
                             NULL) == ERROR_SUCCESS;
        if (!ok)
            break;
        DWORD id = (DWORD)(i + 1);
        // pictures must not be empty; with 5 pictures, table index 5 wraps back to pictures[0].
        ok = setString(table, "Table Name", subkey) && setString(table, "Table Exe", tableExe) &&
             setString(table, "Table Bitmap", pictures[i % pictures.size()]) &&
             RegSetValueExA(table, "Table Id", 0, REG_DWORD, (const BYTE *)&id, sizeof id) ==
                 ERROR_SUCCESS;
        // Closed even after a failed value; the loop then stops on ok.
        RegCloseKey(table);
    }
    RegCloseKey(base);
    return ok;
}

std::string keptPicturesFolder()
{
    char local[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", local, sizeof local);
    // An unset or too long variable gives an empty folder name.
    if (length == 0 || length >= sizeof local)
        return "";
    // The settings key without its "Software\" names the folder.
    return std::string(local) + "\\" + (catalogueKey + 9) + "\\Pictures\\";
}

void deleteCatalogue()
{
    // Both results are ignored, so deleting a catalogue that is not there is no error.
    RegDeleteTreeA(HKEY_CURRENT_USER, catalogueKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, catalogueKey);
}

DWORD sizeWithoutResources(const std::string &exe)
{
    HANDLE file = CreateFileA(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD size = GetFileSize(file, NULL);
    // The whole file is read into memory and parsed there.
    std::vector<BYTE> bytes(size);
    DWORD read = 0;
    bool ok = ReadFile(file, bytes.data(), size, &read, NULL) && read == size;
    CloseHandle(file);
    if (!ok || size < sizeof(IMAGE_DOS_HEADER))
        return 0;
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)bytes.data();
    // Each offset is checked against the file size before the headers or the section table are
    // read.
    if ((DWORD)dos->e_lfanew + sizeof(IMAGE_NT_HEADERS32) > size)
        return 0;
    const IMAGE_NT_HEADERS32 *nt = (const IMAGE_NT_HEADERS32 *)(bytes.data() + dos->e_lfanew);
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    WORD count = nt->FileHeader.NumberOfSections;
    if ((const BYTE *)(section + count) > bytes.data() + size)
        return 0;
    for (WORD i = 0; i < count; ++i) {
        // Six bytes include the NUL, so only a section named exactly .rsrc matches; its raw size
        // on disk is what gets subtracted.
        if (memcmp(section[i].Name, ".rsrc", 6) == 0)
            return size - section[i].SizeOfRawData;
    }
    // With no resource section, the full size.
    return size;
}
