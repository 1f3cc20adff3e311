#pragma once
#include <atomic>
#include <string>

#include "engine/Behaviour.h"

// The analytics event log (and, later, the cloud account). Events are dropped
// until the cloud services report ready: a scene object carrying "CloudSdk"
// starts them when made, or call initCloud() directly.
class CloudSdk : public engine::Behaviour {
  public:
    COMPONENT_TYPE(CloudSdk);
    void awake() override { initCloud(); }

    // Set once the services are usable (a worker thread may set it).
    static inline std::atomic<bool> cloudInitialized{false};

    // The stand-in services here are local and ready at once.
    static void initCloud();
    static void CloudEvent(const std::string& name);
    // Also passed on to StatsSdk::Event with the same name and parameter.
    static void CloudEvent(const std::string& name, const std::string& paramName, int paramValue);

    static void reset();
};
