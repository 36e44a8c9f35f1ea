// A source that reads the environment itself: the check must refuse it.
#include <cstdlib>

const char* root_folder() { return std::getenv("KOBU_ROOT"); }
