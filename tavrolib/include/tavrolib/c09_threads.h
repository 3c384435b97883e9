/* Module C09, threads: eight numbered thread slots and the process priority.
 *
 * The conventions of c00_frame.h apply. */
#ifndef TAVROLIB_C09_THREADS_H
#define TAVROLIB_C09_THREADS_H

#include "tavrolib/export.h"

/* The function a slot's thread runs; `parameter` is always null. The
 * thread of a null function ends as soon as it is resumed. */
typedef uint32_t (*C09ThreadFunction)(void *parameter);

/* Commands of C09_ThreadManager. */
enum {
    C09_RESET = 0,          /* empty all slots (also done by the first call) */
    C09_HAS_THREAD = 1,     /* 1 when the slot holds a thread */
    C09_CREATE = 2,         /* a new, suspended thread for `threadFunction` */
    C09_RESUME = 3,         /* let a suspended thread run */
    C09_SUSPEND = 4,        /* suspend a running thread (see below) */
    C09_IS_RUNNING = 5,     /* the slot's running flag */
    C09_CLOSE = 6,          /* clear running and give the thread up */
    C09_CLOSE_ALL = 7,      /* C09_CLOSE on all eight slots; returns 0 */
    C09_PRIORITY_IDLE = 100,
    C09_PRIORITY_LOWEST = 101,
    C09_PRIORITY_BELOW_NORMAL = 102,
    C09_PRIORITY_NORMAL = 103,
    C09_PRIORITY_ABOVE_NORMAL = 104,
    C09_PRIORITY_HIGHEST = 105,
    C09_PRIORITY_TIME_CRITICAL = 106
};

/* Runs `command` on thread slot `slot` (0 to 7; any other slot gives 0).
 *
 * A slot is empty, holds a suspended thread (after C09_CREATE), a running
 * one (C09_RESUME; C09_SUSPEND and C09_RESUME switch between the two) or a
 * closed one (C09_CLOSE). A created thread calls its function only once it
 * is resumed. A closed slot still counts as holding a thread: it takes no
 * new thread until C09_RESET. Giving a thread up does not stop it; it runs
 * on until its function returns.
 *
 * This system cannot stop a thread from outside safely, so suspension is
 * cooperative: after C09_SUSPEND the slot's thread stops at its next call of
 * C09_ThreadCheckPoint and waits there until it is resumed.
 *
 * The priorities map onto nice values (idle 19, lowest 10, below normal 5,
 * normal 0, above normal -5, highest -10, time-critical -20); raising one
 * needs the right to do so, and without it the result is 0.
 *
 * Creating, resuming, suspending and setting a priority return 1 on success
 * and 0 when the slot is not in the state the command needs. */
TAVRO_API int32_t C09_ThreadManager(int32_t slot, C09ThreadFunction threadFunction,
                                    int32_t command);

/* The check point of a slot's thread: waits while the slot is suspended.
 * Returns 0 when the library stops, and the function must then return
 * soon (the library's stop step waits for every slot thread to end); 1
 * otherwise. On other threads it returns 1 at once. */
TAVRO_API TavroBool C09_ThreadCheckPoint(void);

/* Windows priority classes for C09_SetProcessPriority, with their nice values. */
enum {
    C09_CLASS_IDLE = 0x40,          /* 19 */
    C09_CLASS_BELOW_NORMAL = 0x4000, /* 10 */
    C09_CLASS_NORMAL = 0x20,        /* 0 */
    C09_CLASS_ABOVE_NORMAL = 0x8000, /* -5 */
    C09_CLASS_HIGH = 0x80,          /* -10 */
    C09_CLASS_REALTIME = 0x100      /* -20 */
};

/* Sets the priority of every thread of the process to that of
 * `priorityClass`; 1 on success, 0 for another value or when the system
 * refuses (raising a priority needs the right to do so). */
TAVRO_API TavroBool C09_SetProcessPriority(int32_t priorityClass);

#endif
