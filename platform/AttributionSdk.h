#pragma once
#include <string>

// The install-attribution service.
class AttributionSdk {
  public:
    static void initAttribution();
    // Sent with an empty value map.
    static void trackEvent(const std::string& name);
};
