// velk_contactsheet: tiles screenshots into one picture, row by row, each shrunk by a whole factor.
//
//   velk_contactsheet --out sheet.png --columns 10 [--shrink 4] a.png b.png ...
//
// A missing or unreadable picture leaves its tile dark grey and is named on standard error; the sheet is
// still written (exit status 1 then, so a script notices).
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pixels are 4 bytes each, row after row from the top without padding. An empty rgba marks a
// picture that could not be read.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

bool load(const std::string& path, Picture& p) {
    int n = 0;
    // Asking for 4 channels makes stb convert whatever the file holds to RGBA; n receives the
    // file's own channel count and is not needed.
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!data) return false;
    p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return true;
}

// Returns 2, so a script can tell a wrong command line from a picture or write failure, which
// gives 1.
int usage() {
    std::fprintf(stderr, "usage: velk_contactsheet --out FILE --columns N [--shrink K] PICTURE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int columns = 0, shrink = 4;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without its value, fails the i + 1 test and falls through to the
        // dash check, which prints the usage.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--columns" && i + 1 < argc)
            columns = std::atoi(argv[++i]);
        else if (a == "--shrink" && i + 1 < argc)
            shrink = std::atoi(argv[++i]);
        else if (!a.empty() && a[0] == '-')
            return usage();
        else
            files.push_back(a);
    }
    // atoi gives 0 for text that is no number, so "--columns x" is turned away here as well.
    if (out.empty() || columns <= 0 || shrink <= 0 || files.empty()) return usage();

    // Indexed like files, so a picture that fails to load still holds its place in the grid.
    std::vector<Picture> pics(files.size());
    int tileW = 0, tileH = 0, failed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!load(files[i], pics[i])) {
            std::fprintf(stderr, "velk_contactsheet: cannot read %s\n", files[i].c_str());
            ++failed;
            continue;
        }
        // Every tile gets the size of the largest shrunk picture. The division drops the
        // remainder: 1283 / 4 = 320.
        tileW = std::max(tileW, pics[i].w / shrink);
        tileH = std::max(tileH, pics[i].h / shrink);
    }
    if (tileW == 0) {
        std::fprintf(stderr, "velk_contactsheet: no picture could be read\n");
        return 1;
    }
    const int gap = 4;
    // Rounded up so that a partly filled last row counts: 23 pictures in 10 columns give 32 / 10 =
    // 3 rows.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    // One gap more than there are tiles, for the outer border: 10 tiles of 320 make 3200 + 11 * 4
    // = 3244 pixels.
    const int W = columns * tileW + (columns + 1) * gap, H = rows * tileH + (rows + 1) * gap;
    std::vector<unsigned char> sheet(static_cast<size_t>(W) * H * 4, 0);
    // Only alpha is set, which turns the zeroed sheet into opaque black; this shows in the gaps.
    for (size_t i = 0; i < sheet.size(); i += 4) sheet[i + 3] = 255;
    for (size_t i = 0; i < pics.size(); ++i) {
        // Picture 12 in 10 columns goes to column 2, row 1; with tiles 320 wide its left edge is 4
        // + 2 * 324 = 652.
        const int ox = gap + static_cast<int>(i % columns) * (tileW + gap);
        const int oy = gap + static_cast<int>(i / columns) * (tileH + gap);
        const Picture& p = pics[i];
        for (int y = 0; y < tileH; ++y)
            for (int x = 0; x < tileW; ++x) {
                unsigned char* d = &sheet[(static_cast<size_t>(oy + y) * W + ox + x) * 4];
                // Only blocks wholly inside the picture are averaged, which keeps the reads below
                // within rgba. A smaller picture thus sits at the top left of its tile with grey
                // to the right and below.
                if (p.rgba.empty() || (x + 1) * shrink > p.w || (y + 1) * shrink > p.h) {
                    d[0] = d[1] = d[2] = 60;
                    continue;
                }
                // The mean of the shrink x shrink block: a box filter keeps thin lines visible.
                unsigned sum[3] = {0, 0, 0};
                for (int by = 0; by < shrink; ++by)
                    for (int bx = 0; bx < shrink; ++bx) {
                        const unsigned char* s =
                            &p.rgba[(static_cast<size_t>(y * shrink + by) * p.w + x * shrink + bx) * 4];
                        for (int c = 0; c < 3; ++c) sum[c] += s[c];
                    }
                // Alpha is left at the 255 set above.
                for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(sum[c] / (shrink * shrink));
            }
    }
    if (!stbi_write_png(out.c_str(), W, H, 4, sheet.data(), W * 4)) {
        std::fprintf(stderr, "velk_contactsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s: %d pictures, %d x %d\n", out.c_str(), static_cast<int>(files.size()), W, H);
    return failed ? 1 : 0;
}
