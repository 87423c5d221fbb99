#include "core/BeforeProgramEnd.h"

#include <utility>
#include <vector>

namespace {

struct Registered {
    BeforeProgramEnd::Id id;
    std::function<void()> work;
};

std::vector<Registered>& registered()
{
    static std::vector<Registered> list;
    return list;
}

} // namespace

BeforeProgramEnd::Id BeforeProgramEnd::add(std::function<void()> work)
{
    static Id next = 0;
    registered().push_back({++next, std::move(work)});
    return next;
}

void BeforeProgramEnd::remove(Id id)
{
    std::erase_if(registered(), [id](const Registered& entry) { return entry.id == id; });
}

void BeforeProgramEnd::runAll()
{
    std::vector<Registered> list = std::exchange(registered(), {});
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        it->work();
}
