/* Module C22, EXIF reader: the tags of the EXIF information of a picture
 * file, one tag number at a time.
 *
 * A reader loads the first 16384 bytes of a TIFF file, or of a JPEG file
 * whose APP1 segment follows its start-of-image marker directly (the TIFF
 * header then lies at byte 12), in either byte order. It searches four
 * image file directories, in this order: the first image directory, the
 * next image directory, the EXIF directory and the GPS directory; within a
 * directory the first entry with the tag answers. Nothing else of the file
 * is followed, and the "Exif" mark of the APP1 segment is not checked.
 *
 * Only the bytes the file really holds count: a directory, an entry or a
 * value that lies past the end of the loaded bytes (a short file, or beyond
 * byte 16383 of a long one) is not there. A file that cannot be read or is
 * neither kind of file gives nothing: every look-up then answers like a tag
 * that is not found.
 *
 * Pointers handed out (texts, values) point into the reader's own copy of
 * the loaded bytes and stay valid until its next scan or C22_Close. Values
 * changed through them are written back with C22_UpdateFile.
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C22_EXIF_H
#define TAVROLIB_C22_EXIF_H

#include "tavrolib/export.h"

/* An open reader, owned by the library from C22_Open to C22_Close. */
typedef struct TavroExifReader *TavroExif;

/* Derived tag numbers: the date (YYYYMMDD) and the time (HHMMSS) of tag
 * 36867, DateTimeOriginal. */
#define C22_TAG_DATE 1000001
#define C22_TAG_TIME 1000002

/* TIFF field types of ExifEntry.type. */
#define C22_BYTE 1
#define C22_ASCII 2
#define C22_SHORT 3
#define C22_LONG 4
#define C22_RATIONAL 5
#define C22_SBYTE 6
#define C22_UNDEFINED 7
#define C22_SSHORT 8
#define C22_SLONG 9
#define C22_SRATIONAL 10
#define C22_FLOAT 11
#define C22_DOUBLE 12

/* One directory entry as a look-up finds it. Every field but the two
 * pointers is 32 bits wide; the pointers are pointer-sized. A tag that is
 * not found gives tag -1 and every other field 0. */
typedef struct ExifEntry {
    int32_t tag;         /* the tag number, -1 when not found */
    uint32_t valueOffset; /* the value field as an offset when the values do
                           * not fit in it, else 0 */
    uint32_t count;      /* number of values */
    uint32_t type;       /* TIFF field type (C22_BYTE ... C22_DOUBLE) */
    int32_t inlineBytes[4]; /* the value field's four bytes (0..255) when the
                             * values fit in it, else 0 */
    uint32_t value;      /* the first value when it is 1 to 4 bytes long;
                          * an ASCII text's length is its count */
    int32_t signedValue; /* the same, sign-extended from 1 or 2 bytes; 0 for
                          * a 3-byte value */
    uint32_t rationalNumerator;   /* the first RATIONAL value */
    uint32_t rationalDenominator;
    int32_t srationalNumerator;   /* the first SRATIONAL value */
    int32_t srationalDenominator;
    float quotient;      /* numerator / denominator of either; 0 when the
                          * denominator is 0 */
    char *text;          /* an ASCII entry's text, else null */
    void *data;          /* the first value's bytes; null when they lie
                          * outside the loaded bytes (and then every value
                          * field above is 0) */
} ExifEntry;

/* Creates a reader; null when memory runs out. */
TAVRO_API TavroExif C22_Open(void);

/* Loads the first 16384 bytes of `file` and finds its directories; what
 * the reader held before is gone. Returns 1 when the first image directory
 * was found, else 0 (also for a null or closed reader). `reserved` is not
 * used. */
TAVRO_API int32_t C22_ScanFile(TavroExif reader, const char *file, int32_t reserved);

/* Writes the bytes loaded by the last scan, with the changes made through
 * the pointers, over the beginning of `file`; the rest of the file is kept.
 * The file is replaced whole (a new version written beside it, then put in
 * its place), so a failure leaves it as it was. Returns the number of
 * loaded bytes written, 0 on failure, for a read-only file and when nothing
 * was loaded. */
TAVRO_API int32_t C22_UpdateFile(TavroExif reader, const char *file);

/* Frees the reader; null and a reader already closed are ignored. */
TAVRO_API void C22_Close(TavroExif reader);

/* The tag's `value` (0 when not found). */
TAVRO_API uint32_t C22_GetTagUInt32(TavroExif reader, int32_t tag);

/* For C22_TAG_DATE and C22_TAG_TIME the derived text as a decimal number
 * (0 when there is none); for any other tag the tag's `value`. */
TAVRO_API int32_t C22_GetTagInt32(TavroExif reader, int32_t tag);

/* For C22_TAG_DATE and C22_TAG_TIME the derived text: the digits of the
 * text of tag 36867 ("YYYY:MM:DD HH:MM:SS"), as far as that text reaches,
 * in a library-owned buffer valid until the next call with the same tag;
 * null when the text has no more than 8 characters or is missing. For any
 * other tag the tag's `text`: null when it is not ASCII or not found. */
TAVRO_API char *C22_GetTagStr(TavroExif reader, int32_t tag);

/* The tag's `data` (null when not found). */
TAVRO_API void *C22_GetTagPtr(TavroExif reader, int32_t tag);

/* Copies the tag's entry to *destination and returns destination; every
 * field is 0 for a null or closed reader. Null when destination is null. */
TAVRO_API ExifEntry *C22_GetTagStruct(ExifEntry *destination, TavroExif reader, int32_t tag);

/* The date (YYYYMMDD) of a date-time text "YYYY:MM:DD HH:MM:SS" of `tag`,
 * each number read up to its first non-digit; 0 when the tag is missing,
 * not text or not longer than 17 characters. *timeOut (when given) is set
 * to 0 first and, when the date is not 0, receives the time (HHMMSS). */
TAVRO_API int32_t C22_GetTagDateTime(TavroExif reader, int32_t tag, int32_t *timeOut);

#endif
