#pragma once
// Process-wide singletons created on first use and never destroyed. Creation is guarded (a
// function-local static), so two threads asking at once get one instance; everything else
// about the managers is main-thread only.
//
//   class TimerMan : public GSingleton<TimerMan> {
//       friend class GSingleton<TimerMan>;  // when the constructor is not public
//       TimerMan() = default;
//   };
//   TimerMan::Instance().OnSecond(1);

namespace bb {

template <class T>
class GSingleton {
  public:
    static T& Instance() {
        // Intentionally leaked: managers outlive every static that might still call them.
        static T* instance = new T();
        return *instance;
    }

  protected:
    GSingleton() = default;
    ~GSingleton() = default;
    GSingleton(const GSingleton&) = delete;
    GSingleton& operator=(const GSingleton&) = delete;
};

// The same contract for the SDK bridge classes, whose constructors are usually private
// (declare `friend class JSingleton<T>;`).
template <class T>
class JSingleton {
  public:
    static T& Instance() {
        static T* instance = new T();
        return *instance;
    }

  protected:
    JSingleton() = default;
    ~JSingleton() = default;
    JSingleton(const JSingleton&) = delete;
    JSingleton& operator=(const JSingleton&) = delete;
};

}  // namespace bb
