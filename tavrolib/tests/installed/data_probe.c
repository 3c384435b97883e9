/* A program that reads its texts and asks for its help file, as an
 * installed program does: the test copies it into a folder laid out like an
 * installation (bin/, share/tavro/<program>/) and reads what it prints.
 *
 *   data_probe MLS LETTER
 *
 * Prints text 2 of the source file MLS in language LETTER (as a language
 * file may replace it), then the chosen help file. */
#include "tavrolib/c07_language.h"

#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc < 3 || !argv[2][0]) {
        fprintf(stderr, "usage: %s MLS LETTER\n", argv[0]);
        return 2;
    }
    if (!C07_SetJazyk(argv[2][0], 0) || !C07_TxInit2(0, 0, argv[1], 0, 0)) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    printf("%s\n%s\n", C07_Tx(2), C07_GetHelpFileName(NULL, NULL, NULL));
    return 0;
}
