#pragma once

// Raises the process's soft limit on open files towards its hard limit, to at least the given
// count where the hard limit allows: a server holding two thousand connections needs more than
// the usual 1024. Returns the soft limit in force afterwards.
long RaiseOpenFileLimit(long wanted);
