/* A lib_tavrolib.so that lacks C07_TxInit: the editor library must refuse
 * to open an editor and name the missing function. */
#include <stdint.h>

/* Default visibility keeps each function exported even when the library is built with hidden
   symbols. */
#define STUB __attribute__((visibility("default")))

STUB void C16_ErrWatch(int32_t number, const char *text, int32_t level, int32_t mode, uint8_t enable, int32_t reserved)
{
    (void)number, (void)text, (void)level, (void)mode, (void)enable, (void)reserved;
}

STUB const char *C04_PS_GetFolderFile(int32_t kind, uint8_t withFile, int32_t reserved, const char *name,
                                      const char *modifier, const char *extension)
{
    (void)kind, (void)withFile, (void)reserved, (void)name, (void)modifier, (void)extension;
    /* A null folder path for every request. */
    return 0;
}

STUB const char *C04_GetApplicationPath(void)
{
    /* The application path is always the root folder. */
    return "/";
}

/* Writes zeros through all three pointers, so callers must pass valid ones. */
STUB void C00_GetUnicodeConvert(int32_t *codePage, uint32_t *toWide, uint32_t *toNarrow)
{
    *codePage = 0;
    *toWide = *toNarrow = 0;
}

STUB uint8_t C15_IniOpen(void **handle, const char *file)
{
    (void)handle, (void)file;
    return 0;
}

STUB void *C15_IniReadWrite(void **handle, const char *section, const char *key, void *value, int32_t kind,
                            uint8_t write, int32_t *counter)
{
    (void)handle, (void)section, (void)key, (void)value, (void)kind, (void)write, (void)counter;
    return 0;
}

STUB void C15_IniClose(void **handle)
{
    (void)handle;
}

STUB char C07_GetJazyk(int32_t *identifier)
{
    (void)identifier;
    /* Always reports 'E' and leaves the identifier untouched. */
    return 'E';
}

STUB uint8_t C07_TxInit3(int32_t length, int32_t count, const char *source, uint8_t useStored, int32_t table,
                         uint8_t load)
{
    (void)length, (void)count, (void)source, (void)useStored, (void)table, (void)load;
    return 0;
}

STUB const char *C07_Tx2(int32_t number, uint8_t placeholder, int32_t table)
{
    (void)number, (void)placeholder, (void)table;
    /* Every text number gives an empty string, never null. */
    return "";
}

STUB int32_t C07_GetMaxIndex(int32_t table)
{
    (void)table;
    return 0;
}
