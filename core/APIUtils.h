#pragma once

#include <string>
#include <vector>

// Builds request addresses. The parts are joined as given: escaping is the caller's business.
class APIUtils {
public:
    // targetURL + "?" + the parameters joined by "&".
    static std::string GenerateURL(const std::string& targetURL,
                                   const std::vector<std::string>& parameters);
    // As above, but without the "?" when `simpleURL` is true.
    static std::string GenerateURL(const std::string& targetURL,
                                   const std::vector<std::string>& parameters, bool simpleURL);
};
