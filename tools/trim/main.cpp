// verelta-trim: stores a picture without its transparent margins.
//
//     verelta-trim IN.png OUT.png
//
// Writes OUT.png, the smallest part of IN.png that holds all of its opacity (with a transparent
// pixel around it), and OUT.png.trim, one line "left top width height": where that part lies in
// the whole picture, and the whole picture's size. The game draws the part there, so the picture
// looks as it did, and decodes and holds only what shows.
#include "trim.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: verelta-trim IN.png OUT.png\n");
        return 2;
    }
    auto error = Trim::TrimFile(argv[1], argv[2]);
    if (error.empty()) return 0;
    std::fprintf(stderr, "verelta-trim: %s\n", error.c_str());
    return 1;
}
