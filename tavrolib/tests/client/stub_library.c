/* A library with one function of the C interface: binding a table that
 * needs more must name the missing one. */
#include <stdint.h>

__attribute__((visibility("default"))) void C16_ErrWatch(int32_t number, const char *text, int32_t level,
                                                         int32_t mode, uint8_t enable, int32_t reserved)
{
    (void)number, (void)text, (void)level, (void)mode, (void)enable, (void)reserved;
}
