/*
 * Keeps the installed script, voice and record receivers and hands them to the message code.
 * Script and record fall back to neutral objects, so their users need no null test; voice has no
 * fallback.
 */
#include "graphics/text/message_host.h"

namespace sorvin {
namespace {

MessageScriptHost g_null_script;
MessageRecordSink g_null_record;
MessageScriptHost* g_script = &g_null_script;
MessageRecordSink* g_record = &g_null_record;
MessageVoiceSink* g_voice = nullptr;

template <class T>
T* Swap(T*& slot, T* next, T* fallback) {
  T* old = slot;
  slot = next ? next : fallback;
  // The fallback is reported as null, so giving the result back to the setter restores the earlier
  // state.
  return old == fallback ? nullptr : old;
}

}  // namespace

MessageScriptHost* SetMessageScriptHost(MessageScriptHost* host) {
  return Swap(g_script, host, &g_null_script);
}
MessageRecordSink* SetMessageRecordSink(MessageRecordSink* sink) {
  return Swap(g_record, sink, &g_null_record);
}
MessageVoiceSink* SetMessageVoiceSink(MessageVoiceSink* sink) {
  MessageVoiceSink* old = g_voice;
  g_voice = sink;
  return old;
}

MessageScriptHost& ScriptHost() { return *g_script; }
MessageRecordSink& RecordSink() { return *g_record; }
MessageVoiceSink* VoiceSink() { return g_voice; }

}  // namespace sorvin
