// Compiled by the layer probes with the include path of one library: the first header
// is of the library's own layer and must be found, the second lies above it and must
// not be.
#include PROBE_OWN_HEADER
#include PROBE_UPPER_HEADER
