/* Module C18, buffers: numbered memory blocks that are loaded from and
 * saved to files, optionally scrambled with a key.
 *
 * Slots are numbered 1 to 200 (0 is no slot) and shared with the program
 * records of application control. A slot holds a block of n bytes followed
 * by zero bytes, so a text file loaded into a slot always ends. Every access
 * is range-checked: an invalid slot or position gives 0 or null.
 *
 * Scrambling kinds (each is its own inverse: the same call scrambles and
 * unscrambles):
 *  0 none (as is every kind other than 1 to 3);
 *  1 every byte combined by exclusive-or with one key byte: the first
 *    character of `key`, or without a key the first byte of the data, each
 *    combined with '0' (so a language source file unkeys without a key);
 *  2 a keystream from the key text (nothing happens with an empty key);
 *  3 as 2, from the key text expanded to five bytes a character. Install
 *    scripts are stored with kind 3.
 * The tool tavroscramble scrambles and unscrambles files the same way.
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C18_BUFFERS_H
#define TAVROLIB_C18_BUFFERS_H

#include "tavrolib/export.h"

#define C18_SCRAMBLE_NONE 0
#define C18_SCRAMBLE_BYTE 1
#define C18_SCRAMBLE_TEXT 2
#define C18_SCRAMBLE_WIDE 3

/* Allocates the first free slot with the size of `file` (or `maxSize` when
 * that is smaller and not 0) and loads the file into it with C18_LoadBuffer.
 * Returns the slot, or 0 when the file is missing or empty, no slot is free
 * or loading failed (the slot is freed again). */
TAVRO_API int32_t C18_OpenLoadBuffer(const char *file, int32_t maxSize, int32_t kind, const char *key);

/* Reads the first `size` bytes of `file` (size must be at least 1) into the
 * slot, at most the slot's size, and unscrambles the bytes read with `kind`
 * and `key`. Returns 2 when `size` had to be reduced to the slot's size, 1
 * otherwise; 0 when the slot or the file is missing or reading failed. */
TAVRO_API int32_t C18_LoadBuffer(int32_t slot, const char *file, int32_t size, int32_t kind,
                                 const char *key);

/* Writes the slot's first `size` bytes (0: the whole slot; more than the
 * slot: the whole slot, result 2), scrambled with `kind` and `key`, to
 * `file`, replacing it whole (a failed write leaves the old file). The slot
 * itself keeps its plain bytes. Returns 1 or 2; 0 when nothing was written
 * (invalid slot, negative size, no file name, a write failure). */
TAVRO_API int32_t C18_SaveBuffer(int32_t slot, const char *file, int32_t size, int32_t kind,
                                 const char *key);

/* The first byte of the slot's block, or null for an invalid or free slot. */
TAVRO_API void *C18_GetBufferPtr(int32_t slot);

/* The slot's size in bytes; 0 for an invalid or free slot. */
TAVRO_API int32_t C18_GetBufferSize(int32_t slot);

/* Sets every byte of the slot to `value`. 0 for an invalid or free slot. */
TAVRO_API TavroBool C18_FillBuffer(int32_t slot, uint8_t value);

/* The byte at `position` (from 0); 0 outside the slot. */
TAVRO_API uint8_t C18_GetBufferData(int32_t slot, int32_t position);

/* Sets the byte at `position`; 0 outside the slot. */
TAVRO_API TavroBool C18_SetBufferData(int32_t slot, int32_t position, uint8_t value);

/* Frees the slot for reuse; 0 when it was invalid or free. */
TAVRO_API TavroBool C18_CloseBuffer(int32_t slot);

#endif
