/* Module C17, registry: single values of the registry store, key and value
 * names found by a mask, the suite's registration keys and the names of the
 * installer's temporary script files.
 *
 * The registry store keeps what Windows keeps in the system registry:
 * HKEY_LOCAL_MACHINE (with HKEY_CLASSES_ROOT as its SOFTWARE\Classes key) in
 * the common application data place, HKEY_CURRENT_USER in the user's
 * configuration place, each in a file in the registry export format
 * (".reg", version 5.00). Other roots are not kept: reading gives nothing,
 * writing fails. Key paths separate keys with '\'; key and value names
 * compare ignoring letter case. Values keep their types: text (1),
 * expandable text (2), binary (3), number (4), multi-text (7).
 *
 * Writers take the store file's lock and replace it whole, so programs
 * writing at the same time lose nothing and a crash leaves the old or the
 * new file.
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C17_REGISTRY_H
#define TAVROLIB_C17_REGISTRY_H

#include "tavrolib/export.h"

#ifndef __cplusplus
#include <uchar.h>
#endif

/* A predefined root key; only the low 32 bits are read. */
typedef uintptr_t TavroRegRoot;

#define TAVRO_HKEY_CLASSES_ROOT ((TavroRegRoot)0x80000000u)
#define TAVRO_HKEY_CURRENT_USER ((TavroRegRoot)0x80000001u)
#define TAVRO_HKEY_LOCAL_MACHINE ((TavroRegRoot)0x80000002u)
#define TAVRO_HKEY_USERS ((TavroRegRoot)0x80000003u)
#define TAVRO_HKEY_CURRENT_CONFIG ((TavroRegRoot)0x80000005u)

/* ---- Single values ----------------------------------------------------- */

/* Writes the text value `name` (null text: empty) of the key `path`,
 * creating the key when missing. Fails for an empty path or name. */
TAVRO_API TavroBool C17_SetRegistryItemStr(TavroRegRoot root, const char *path, const char *name,
                                           const char *text);

/* The same with a UTF-16 text. */
TAVRO_API TavroBool C17_SetRegistryItemWStr(TavroRegRoot root, const char *path, const char *name,
                                            const char16_t *text);

/* Writes the number value `name` (null or empty: the key's default value)
 * of the key `path`, creating the key when missing. Fails for an empty path. */
TAVRO_API TavroBool C17_SetRegistryItemDWord(TavroRegRoot root, const char *path, const char *name,
                                             uint32_t number);

/* Reads the value `name` (null or empty: the default value) of the key
 * `path` into `buffer` of `size` bytes, the terminator included (a null
 * buffer or a size below 1: a library buffer of 780 bytes). Texts come in the
 * library's code page (a multi-text as its texts each ended by a zero); other
 * types as their bytes. What does not fit is cut. Returns the buffer, or null
 * with the buffer emptied when the key or value is missing. */
TAVRO_API const char *C17_GetRegistryItemStr(TavroRegRoot root, const char *path, const char *name,
                                             char *buffer, int32_t size);

/* Reads a value of at most 4 bytes that is not a text (a number, or short
 * binary data read as a little-endian number); *found (when given) is 1 on
 * success, else 0. The result is 0 when nothing was read. */
TAVRO_API uint32_t C17_GetRegistryItemDWord(TavroRegRoot root, const char *path, const char *name,
                                            TavroBool *found);

/* Counts the sub-keys (values 0; in the order of their names) or the value
 * names (values 1; in the order of their creation) of the key `path` that
 * match `mask` (C00_WildCardCompare, letter case ignored, '?' for any one
 * character). When the match number `index` (from 0) is reached, its name
 * is copied to `out` (at most `size` characters; negative: unlimited) and
 * the count stops there, so the result is index + 1. `out` (when given) is
 * emptied first. 0 for a missing key. */
TAVRO_API int32_t C17_GetRegistryItemNameFromMask(TavroRegRoot root, const char *path, const char *mask,
                                                  TavroBool values, char *out, int32_t size,
                                                  int32_t index);

/* Kind 0: "SYSTEM\CurrentControlSet\"; kinds 1 to 4: the control set that the
 * value "Current", "Default", "Failed" or "LastKnownGood" of the machine key
 * "SYSTEM\Select" names, as "SYSTEM\ControlSet%03d\" (empty when the value is
 * missing); other kinds: empty. */
TAVRO_API const char *C17_GetRegistryControlSetPath(int32_t kind);

/* ---- Registration of the suite's programs ------------------------------- */

/* Stores the registration defaults: company, display product name, product
 * name (at most 300 characters each) and version (64); an empty display
 * name takes the product name. All null resets them. 1 when company and
 * product are not empty. */
TAVRO_API TavroBool C17_SetApplicationInfo(const char *company, const char *displayProduct,
                                           const char *product, const char *version);

/* Mode bit of C17_RegisterApplication2 that removes the registration. */
#define TAVRO_REGISTER_REMOVE 0x40000000

/* Writes (or, with TAVRO_REGISTER_REMOVE in `mode`, removes) the suite's
 * registration of a program under HKEY_LOCAL_MACHINE. Empty company,
 * displayProduct, product and version take the stored defaults; company and
 * product are needed, and for writing exePath.
 *
 * Written:
 *  - with a shared folder: key SOFTWARE\<company>\_shared, default value the
 *    shared folder, and key SOFTWARE\<company>\_service, default value the
 *    service folder; both get the value <company>_<product> (blanks as 'A')
 *    = "true";
 *  - SOFTWARE\<company>\<product>: "installed" = 2, "exepath" = the folder
 *    of exePath, "dbpath" = dbPath when given;
 *  - SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\<file name of
 *    exePath> (when exePath names a file): default value exePath, "Path" =
 *    exePath;shared;service (each part only when given);
 *  - with an uninstall command: SOFTWARE\Microsoft\Windows\CurrentVersion\
 *    Uninstall\<company> <product> with "DisplayName" (company + blank +
 *    display name), "UninstallString", "HelpLink", "Publisher",
 *    "DisplayIcon", "DisplayVersion" (each when given) and the numbers
 *    "NoModify" and "NoRepair" (when not -1).
 * Removed: the value <company>_<product> of _shared and _service, each key
 * when it then has no sub-keys and at most one value; the product key when
 * it has no sub-keys and either no values or no version was given; the
 * company key when it is then empty; the App Paths and the uninstall key.
 * Returns 0. */
TAVRO_API int32_t C17_RegisterApplication2(int32_t mode, const char *company, const char *displayProduct,
                                           const char *product, const char *version, const char *exePath,
                                           const char *dbPath, const char *sharedFolder,
                                           const char *serviceFolder, const char *uninstallCommand,
                                           const char *helpLink, const char *publisher,
                                           const char *displayIcon, int32_t noModify, int32_t noRepair);

/* C17_RegisterApplication2 with displayIcon = exePath as a folder + product +
 * ".exe", noModify 1 and noRepair 1. */
TAVRO_API int32_t C17_RegisterApplication(int32_t mode, const char *company, const char *displayProduct,
                                          const char *product, const char *version, const char *exePath,
                                          const char *dbPath, const char *sharedFolder,
                                          const char *serviceFolder, const char *uninstallCommand,
                                          const char *helpLink, const char *publisher);

/* Operations and places of C17_GetSetDelRegister. */
#define TAVRO_REG_READ 16
#define TAVRO_REG_WRITE 17
#define TAVRO_REG_DELETE 0x40000000
#define TAVRO_REG_PRODUCT 0x200000  /* SOFTWARE\<company>\<product> */
#define TAVRO_REG_SHARED 0x400000   /* SOFTWARE\<company>\_shared */
#define TAVRO_REG_SERVICE 0x800000  /* SOFTWARE\<company>\_service */
#define TAVRO_REG_UNINSTALL 0x10000 /* the uninstall key */
#define TAVRO_REG_TEXT 0x8000       /* a text value, else a number */

/* Reads, writes or deletes one registration value of `company` and
 * `product` (empty: the stored defaults; both needed).
 * `which` is a place, with TAVRO_REG_TEXT for a text, naming the value
 * `name` (null: the default value); or one of the fixed values:
 *  0x18001 "UninstallString", 0x18002 "DisplayName", 0x18003 "HelpLink",
 *  0x18004 "Publisher" (texts of the uninstall key); 0x200001 "installed"
 *  (a number), 0x208002 "exepath", 0x208003 "dbpath" (texts of the product
 *  key); 0x408001, 0x808001 the default value of _shared, _service;
 *  0x408002, 0x808002 their value <company>_<product>.
 * TAVRO_REG_READ: a number goes to *number and as decimal text to `text`; a
 *   text to `text` (`size` bytes, the terminator included).
 * TAVRO_REG_WRITE: a number from *number, else from the decimal text; a text
 *   from `text`, else the decimal text of *number. The key is created.
 * TAVRO_REG_DELETE: deletes the place's key itself when `name` is empty and
 *   the key has no sub-keys.
 * 1 on success. */
TAVRO_API TavroBool C17_GetSetDelRegister(int32_t operation, int32_t which, const char *name, char *text,
                                          int32_t size, int32_t *number, const char *company,
                                          intptr_t reserved1, const char *product, intptr_t reserved2);

/* ---- Installer script files -------------------------------------------- */

/* Kind 1: `text` (when not empty) becomes the script folder's name (at most
 * 20 characters); returns the temporary folder + that name + '/'. Kind 2:
 * `text` (when not empty) becomes the script extension (at most 20
 * characters, default "aa$"); returns it. Other kinds: empty. */
TAVRO_API const char *C17_InstallScriptString(int32_t kind, const char *text);

/* The script folder (kind 1 above; created with `create`) + name + "." +
 * the script extension. A null name gives "*" (a mask of all scripts); "T"
 * or "t" gives "si" and the current local time as YYYYMMDDhhmmss. */
TAVRO_API const char *C17_InstallScriptFilename(const char *name, TavroBool create);

#endif
