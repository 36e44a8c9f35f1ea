// Test support: a fresh root folder for the platform stand-in, removed afterwards.
#pragma once
#include <string>

namespace kobu_test {

class TempRoot {
 public:
  TempRoot();   // makes a temporary root, points the platform at it, resets the script
  ~TempRoot();  // removes it
  const std::string& host() const { return dir_; }
  // Host path of a Windows-style path under this root.
  std::string host(const std::string& win) const;
  // Write / read a whole host file.
  static void write_file(const std::string& host_path, const std::string& bytes);
  static std::string read_file(const std::string& host_path);

 private:
  std::string dir_;
};

// Source folder of the repository (for fixtures).
std::string source_dir();

}  // namespace kobu_test
