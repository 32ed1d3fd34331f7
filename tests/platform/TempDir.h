#pragma once
// A fresh folder under $TMPDIR for one test, removed with everything in it afterwards.
#include <string>
#include <vector>

namespace nuvela::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;  // names in the folder, sorted

private:
    std::string path_;
};

}  // namespace nuvela::test
