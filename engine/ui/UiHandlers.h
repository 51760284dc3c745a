#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Handlers that code adds to a widget's event (a click, a value change). A handler added during a call
// runs from the next call on; one removed during a call is not called again, not even later in that call.
template <class... Args>
class UiHandlers {
  public:
    using Fn = std::function<void(Args...)>;

    int add(Fn fn) {
        list_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(list_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

    void call(Args... args) const {
        std::vector<int> ids;
        ids.reserve(list_.size());
        for (const Entry& e : list_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(list_.begin(), list_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == list_.end()) continue;
            Fn fn = it->fn;  // a copy: the handler may add to the list and move it
            fn(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> list_;
    int nextId_ = 1;
};

}  // namespace engine
