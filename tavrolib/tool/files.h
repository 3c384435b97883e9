// The tools' door into the library (see tool/text.h): files, folders and
// volumes, all named in the library's code page.
#pragma once

#include "core/files/copy_batch.h"      // many copies into one folder or tree
#include "core/files/disk_room.h"       // free space counted for many writes
#include "core/files/mask_entries.h"    // the entries a mask names
#include "platform/append_file.h"       // appending lines to logs
#include "platform/binary_file.h"       // reading a file in blocks
#include "platform/file_status.h"       // kind, size, times, read-only
#include "platform/file_transfer.h"     // copy, move, make and remove folders
#include "platform/files.h"             // exists, remove, write whole, make folders
#include "platform/folder_entries.h"    // the entries of a folder
#include "platform/local_path.h"        // paths of scripts and data written on Windows
#include "platform/read_file.h"         // a whole file
#include "platform/replacement_file.h"  // writing a file whole, flushed in batches
#include "platform/volumes.h"           // mount table and free space
