// A stand-in for a program the menu starts: it logs the name it was started by and its
// arguments to the run log of the installation, and ends normally, unless KOBU_STUB_END names
// it ("<name>:kill" ends it by SIGKILL, "<name>:<code>" with that exit code).
#include <signal.h>

#include <cstdlib>
#include <string>

#include "common/recfile/recfile.h"

int main(int argc, char** argv) {
  wfc_ini_read();
  std::string self = argv[0];
  const size_t slash = self.find_last_of('/');
  if (slash != std::string::npos) self = self.substr(slash + 1);
  std::string line = "launch: " + self;
  for (int i = 1; i < argc; ++i) line += " " + std::string(argv[i]);
  comp_logf("%s\n", line.c_str());
  const char* end = std::getenv("KOBU_STUB_END");
  const std::string how = end ? end : "";
  if (how.rfind(self + ":", 0) != 0) return 0;
  const std::string code = how.substr(self.size() + 1);
  if (code == "kill") raise(SIGKILL);
  return std::atoi(code.c_str());
}
