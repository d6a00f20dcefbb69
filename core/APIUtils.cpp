/*
 * Joins a target and ready-made parameter strings into one address; the short form calls the full
 * one with simpleURL false.
 */
#include "core/APIUtils.h"

std::string APIUtils::GenerateURL(const std::string& targetURL,
                                  const std::vector<std::string>& parameters) {
    return GenerateURL(targetURL, parameters, false);
}

std::string APIUtils::GenerateURL(const std::string& targetURL,
                                  const std::vector<std::string>& parameters, bool simpleURL) {
    std::string url = targetURL;
    if (!simpleURL) url += '?';
    for (size_t i = 0; i < parameters.size(); ++i) {
        // No separator before the first: "u" with "a=1" and "b=2" gives "u?a=1&b=2".
        if (i) url += '&';
        url += parameters[i];
    }
    return url;
}
