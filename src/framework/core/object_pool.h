#pragma once
// The pool factory contract. A pool hands out objects (Fetch) and takes them back (Free); its
// factory makes, resets, validates and destroys them. ObjectPool is the plain pool.
#include <utility>
#include <vector>

namespace bb {

template <class T>
class IObjectPool {
  public:
    virtual ~IObjectPool() = default;
    virtual T Fetch() = 0;
    virtual void Free(T obj) = 0;
};

template <class T>
class IObjectFactory {
  public:
    virtual ~IObjectFactory() = default;
    virtual T Create(IObjectPool<T>* pool) = 0;
    virtual void Destroy(T obj) = 0;
    virtual void Reset(T target) = 0;
    virtual bool Validate(T obj) = 0;
};

class IPooledObject {
  public:
    virtual ~IPooledObject() = default;
    virtual void Free() = 0;
};

// Fetch reuses a freed object that still validates (dropping the ones that do not) or makes a
// new one; Free resets the object and keeps it for reuse. The factory must outlive the pool.
template <class T>
class ObjectPool : public IObjectPool<T> {
  public:
    explicit ObjectPool(IObjectFactory<T>& factory) : _factory(factory) {}

    T Fetch() override {
        while (!_free.empty()) {
            T obj = std::move(_free.back());
            _free.pop_back();
            if (_factory.Validate(obj)) {
                return obj;
            }
        }
        return _factory.Create(this);
    }
    void Free(T obj) override {
        if (!_factory.Validate(obj)) {
            return;
        }
        _factory.Reset(obj);
        _free.push_back(std::move(obj));
    }
    // Destroys every kept object.
    void Clear() {
        for (T& obj : _free) {
            if (_factory.Validate(obj)) {
                _factory.Destroy(obj);
            }
        }
        _free.clear();
    }
    std::size_t FreeCount() const { return _free.size(); }

  private:
    IObjectFactory<T>& _factory;
    std::vector<T> _free;
};

}  // namespace bb
