// The Android classes the system calls: the build version, intents, URIs and the activity.
#include <mutex>

#include "platform/android/host/HostRuntime.h"

namespace android::host {

namespace {

// Registers simulated versions of the build version, Uri, Intent, Window and activity classes, so
// that calls the game makes through Java find something to answer them on a desktop. Scripts build
// an intent through the setter methods, wrap it in a chooser if they like, and hand it to
// startActivity, which flattens it into a plain HostIntent for the log and the runtime's state.
// Intents and the window hold changeable state behind their own mutex, while a Uri never changes.
// The registered lambdas run long after registerAndroidClasses has returned, so the runtime has to
// outlive the classes it is given.
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
// UriObject and IntentObject both name this interface when they are built, because putExtra's
// second overload takes a Parcelable. A share image's Uri and a chooser's target intent are values
// of that kind.
constexpr const char* kParcelable = "android.os.Parcelable";

constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionView = "android.intent.action.VIEW";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraStream = "android.intent.extra.STREAM";
constexpr const char* kExtraIntent = "android.intent.extra.INTENT";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";

class UriObject final : public JavaInstance {
public:
    explicit UriObject(std::string text) : JavaInstance(kUri, {kParcelable}), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    // Being const after construction, the text can be handed out by reference and read on any
    // thread without a lock, unlike the fields of IntentObject.
    const std::string text_;
};

class IntentObject final : public JavaInstance {
public:
    IntentObject() : JavaInstance(kIntent, {kParcelable}) {}

    void setAction(std::string action) {
        std::lock_guard<std::mutex> lock(mutex_);
        action_ = std::move(action);
    }
    void setType(std::string type) {
        std::lock_guard<std::mutex> lock(mutex_);
        type_ = std::move(type);
    }
    // A key put again keeps its place and takes the new value, as in a Bundle.
    void putExtra(const std::string& key, JavaValue value) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& entry : extras_) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        }
        extras_.emplace_back(key, std::move(value));
    }
    std::string action() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return action_;
    }
    std::string type() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return type_;
    }
    // Answers a copy, so the caller goes on using the value after the lock is released. A key that
    // was never put and a key put with null both come back as JavaNull.
    JavaValue extra(const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : extras_)
            if (entry.first == key) return entry.second;
        return JavaNull{};
    }
    // Copies the whole list, which lets snapshot walk it and turn values into text without holding
    // the intent's mutex.
    std::vector<std::pair<std::string, JavaValue>> extras() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return extras_;
    }

private:
    // Guards the three fields below. It is mutable so that the const getters can lock it too, and
    // since they return copies, no reference to guarded data leaves the class.
    mutable std::mutex mutex_;
    std::string action_, type_;
    // A vector of pairs rather than a map keeps the extras in the order they were first put, which
    // is the order the log line shows them in. Putting A, B and then A again leaves A first with
    // its new value.
    std::vector<std::pair<std::string, JavaValue>> extras_;
};

// Turns an extra into text for the record: a string as it is, a Uri as its text, and anything else
// through describe. A null object pointer makes the dynamic_cast answer null, so it ends up at
// describe as well.
std::string extraText(const JavaValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* object = std::get_if<JavaInstancePtr>(&value)) {
        if (auto* uri = dynamic_cast<const UriObject*>(object->get())) return uri->text();
    }
    return describe(value);
}

// Flattens the live object into plain strings, so a later change to the intent does not alter what
// was recorded. The chooser fields are left at their defaults; startActivity fills them in when
// they apply.
HostIntent snapshot(const IntentObject& intent) {
    HostIntent out;
    out.action = intent.action();
    out.type = intent.type();
    for (const auto& [key, value] : intent.extras()) out.extras.emplace_back(key, extraText(value));
    return out;
}

// Builds the one-line form for the log. An intent with action SEND, type text/plain and a text
// extra "hi" gives: action=android.intent.action.SEND type=text/plain
// android.intent.extra.TEXT="hi". Values go between the quotes unescaped, so the line is for
// reading and not for parsing.
std::string summary(const HostIntent& intent) {
    std::string out = "action=" + intent.action + " type=" + intent.type;
    for (const auto& [key, value] : intent.extras) out += " " + key + "=\"" + value + "\"";
    if (intent.viaChooser) out += " chooser=\"" + intent.chooserTitle + "\"";
    return out;
}

// The activity's window: the flags it was given (e.g. keep the screen on).
class WindowObject final : public JavaInstance {
public:
    WindowObject() : JavaInstance("android.view.Window") {}
    void change(int32_t set, int32_t clear) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Bits are added first and removed second, so a bit present in both arguments ends up
        // cleared. From 0, change(128, 0) gives 128, and change(128, 128) gives 0. Both steps
        // happen under one lock, so concurrent addFlags and clearFlags calls do not lose each
        // other's bits.
        flags_ = (flags_ | set) & ~clear;
    }
    int32_t flags() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return flags_;
    }

private:
    mutable std::mutex mutex_;
    int32_t flags_ = 0;
};

// The builder methods answer the intent itself, as Android's do.
template <typename Apply>
auto builder(Apply apply) {
    // The wrapper holds its own copy of apply, since it is called long after builder has returned.
    // Answering self is what lets calls be chained, and shared_from_this needs the intent to be
    // owned by a shared_ptr, which is why the constructors and createChooser use make_shared.
    return [apply](IntentObject& self, const JavaArgs& args) -> JavaValue {
        apply(self, args);
        return self.shared_from_this();
    };
}

}  // namespace

void registerAndroidClasses(HostRuntime& runtime) {
    const HostConfig& config = runtime.config();

    SimulatedClass version("android.os.Build$VERSION");
    // The values are read from the configuration once, at registration. The braces around sdkInt
    // make the compiler refuse a narrowing conversion to Java's 32-bit int.
    version.staticField("SDK_INT", int32_t{config.sdkInt}).staticField("RELEASE", config.release);
    runtime.classes().add(std::move(version));

    SimulatedClass uri(kUri);
    // A null text raises a NullPointerException here. Other text is accepted without any check of
    // its form and comes back unchanged from toString.
    uri.staticMethod("parse", {kString}, JavaType::Object, [](const JavaArgs& args) -> JavaValue {
           if (std::holds_alternative<JavaNull>(args[0]))
               throw JavaException(java_errors::kNullPointer, "Uri.parse of null");
           return JavaInstancePtr(std::make_shared<UriObject>(stringArg(args, 0)));
       })
        .methodOf<UriObject>("toString", {}, JavaType::String,
                             [](UriObject& self, const JavaArgs&) -> JavaValue { return self.text(); });
    runtime.classes().add(std::move(uri));

    SimulatedClass intent(kIntent);
    intent.constructor({}, [](const JavaArgs&) { return std::make_shared<IntentObject>(); })
        .constructor({kString},
                     [](const JavaArgs& args) {
                         auto made = std::make_shared<IntentObject>();
                         made->setAction(stringArg(args, 0));
                         return made;
                     })
        .staticField("ACTION_SEND", std::string(kActionSend))
        .staticField("ACTION_VIEW", std::string(kActionView))
        .staticField("ACTION_CHOOSER", std::string(kActionChooser))
        .staticField("EXTRA_SUBJECT", std::string(kExtraSubject))
        .staticField("EXTRA_TEXT", std::string(kExtraText))
        .staticField("EXTRA_STREAM", std::string(kExtraStream))
        .staticField("EXTRA_INTENT", std::string(kExtraIntent))
        .staticField("EXTRA_TITLE", std::string(kExtraTitle));
    intent
        .methodOf<IntentObject>("setAction", {kString}, JavaType::Object,
                                builder([](IntentObject& self, const JavaArgs& args) {
                                    self.setAction(stringArg(args, 0));
                                }))
        .methodOf<IntentObject>("setType", {kString}, JavaType::Object,
                                builder([](IntentObject& self, const JavaArgs& args) {
                                    self.setType(stringArg(args, 0));
                                }))
        .methodOf<IntentObject>("putExtra", {kString, kString}, JavaType::Object,
                                builder([](IntentObject& self, const JavaArgs& args) {
                                    // The value is passed on as the JavaValue it arrived as, not
                                    // through stringArg, so a null string is stored as null and
                                    // getStringExtra later answers null for it.
                                    self.putExtra(stringArg(args, 0), args[1]);
                                }))
        .methodOf<IntentObject>("putExtra", {kString, object(kParcelable)}, JavaType::Object,
                                builder([](IntentObject& self, const JavaArgs& args) {
                                    self.putExtra(stringArg(args, 0), args[1]);
                                }))
        .methodOf<IntentObject>("getAction", {}, JavaType::String,
                                [](IntentObject& self, const JavaArgs&) -> JavaValue { return self.action(); })
        .methodOf<IntentObject>("getType", {}, JavaType::String,
                                [](IntentObject& self, const JavaArgs&) -> JavaValue { return self.type(); })
        .methodOf<IntentObject>("getStringExtra", {kString}, JavaType::String,
                                [](IntentObject& self, const JavaArgs& args) -> JavaValue {
                                    JavaValue value = self.extra(stringArg(args, 0));
                                    // An extra of another type, such as a Uri under EXTRA_STREAM,
                                    // answers null instead of being turned into text. The
                                    // conversion in extraText is for the record only.
                                    if (std::holds_alternative<std::string>(value)) return value;
                                    return JavaNull{};
                                })
        .staticMethod("createChooser", {object(kIntent), kString}, JavaType::Object,
                      [](const JavaArgs& args) -> JavaValue {
                          // The chooser is an ordinary intent that carries its target and title as
                          // extras. The target is not examined here; startActivity reads both back
                          // and refuses a chooser whose target is no intent.
                          auto chooser = std::make_shared<IntentObject>();
                          chooser->setAction(kActionChooser);
                          chooser->putExtra(kExtraIntent, args[0]);
                          chooser->putExtra(kExtraTitle, args[1]);
                          return JavaInstancePtr(chooser);
                      });
    runtime.classes().add(std::move(intent));

    SimulatedClass window("android.view.Window");
    window
        .methodOf<WindowObject>("addFlags", {kInt}, JavaType::Void,
                                [](WindowObject& self, const JavaArgs& args) -> JavaValue {
                                    self.change(intArg(args, 0), 0);
                                    return JavaNull{};
                                })
        .methodOf<WindowObject>("clearFlags", {kInt}, JavaType::Void,
                                [](WindowObject& self, const JavaArgs& args) -> JavaValue {
                                    self.change(0, intArg(args, 0));
                                    return JavaNull{};
                                })
        .methodOf<WindowObject>("getFlags", {}, JavaType::Int,
                                [](WindowObject& self, const JavaArgs&) -> JavaValue { return self.flags(); });
    runtime.classes().add(std::move(window));

    // The activity starts what it is given; on a desktop nothing opens, so the intent is recorded.
    SimulatedClass activity(kActivityClass);
    auto theWindow = std::make_shared<WindowObject>();  // one window for the activity's life
    // The lambda shares ownership of the window, so it lives as long as the registered method.
    // Each call answers the same object, which is why flags set through one getWindow result show
    // up in the next. The activity instance is ignored.
    activity.method("getWindow", {}, JavaType::Object, [theWindow](JavaInstance&, const JavaArgs&) -> JavaValue {
        return JavaInstancePtr(theWindow);
    });
    activity.method("startActivity", {object(kIntent)}, JavaType::Void,
                    [&runtime](JavaInstance&, const JavaArgs& args) -> JavaValue {
                        const auto given = requireObject(args, 0, "the intent");
                        // The raw pointer is valid only while given holds the object, so given has
                        // to stay in scope to the end of the call. The cast is checked because an
                        // object of another class can still arrive here.
                        auto* started = dynamic_cast<IntentObject*>(given.get());
                        if (!started)
                            throw JavaException(java_errors::kIllegalArgument, given->describe() + " is no intent");
                        HostIntent shown = snapshot(*started);
                        if (shown.action == kActionChooser) {
                            // The chooser offers the target intent; the record is that intent.
                            const JavaValue target = started->extra(kExtraIntent);
                            // The local target keeps the inner intent alive while targetIntent
                            // points at it. A missing extra is JavaNull, so get_if answers null
                            // and the call ends in the exception below before anything is
                            // recorded.
                            const auto* targetObject = std::get_if<JavaInstancePtr>(&target);
                            auto* targetIntent =
                                targetObject ? dynamic_cast<IntentObject*>(targetObject->get()) : nullptr;
                            if (!targetIntent)
                                throw JavaException(java_errors::kIllegalArgument, "a chooser without a target intent");
                            const std::string title = extraText(started->extra(kExtraTitle));
                            // This assignment replaces the whole record, so viaChooser and
                            // chooserTitle must be set after it or they would be lost. Only one
                            // level is unwrapped: a chooser inside a chooser is recorded with the
                            // CHOOSER action.
                            shown = snapshot(*targetIntent);
                            shown.viaChooser = true;
                            shown.chooserTitle = title;
                        }
                        // The kind is chosen after unwrapping, so a SEND intent is logged as
                        // "share" whether it was started directly or through a chooser, while a
                        // VIEW intent becomes "start activity".
                        runtime.record(shown.action == kActionSend ? "share" : "start activity", summary(shown));
                        runtime.withState([&](HostRuntime::State& state) { state.started.push_back(shown); });
                        return JavaNull{};
                    });
    runtime.classes().add(std::move(activity));
}

}  // namespace android::host
