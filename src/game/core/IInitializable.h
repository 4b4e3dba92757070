#pragma once

#include "engine/base/Event.h"

namespace Verelta {

/// Something that gets ready some time after it is made, and says so once.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual Engine::Event<>& OnInitialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool initialized) = 0;
};

} // namespace Verelta
