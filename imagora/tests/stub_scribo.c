/* A libscribo.so without the editor functions: the viewer must refuse to
 * start and name the first one it misses. */
int scribo_stub_marker(void);
int scribo_stub_marker(void)
{
    return 1;
}
