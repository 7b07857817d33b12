#include "net/News.h"

// News holds data only; its answer is read by NetHandler.
