#pragma once
// A fresh, uniquely named folder under the system's temporary folder, removed
// with everything in it when this object goes away. For tests and tools.
#include <string>
#include <string_view>

namespace engine {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() joined with a relative name.
    std::string operator/(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace engine
