// tavro_versiongen <description> <output.cpp>
//
// Builds the version block that <description> describes (see description.h)
// and writes it as a C++ source for the binary's ".tavro_version" section.
#include "description.h"
#include "section_source.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavro_versiongen <description> <output.cpp>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tavro_versiongen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string source;
    try {
        auto fields = tavro::versiongen::parseDescription(in);
        source = tavro::versiongen::sectionSource(tavro::versiongen::buildVersionBlock(fields));
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "tavro_versiongen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::fprintf(stderr, "tavro_versiongen: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
