# Common routines, local settings, logged-in user, message dialogs.
target_sources(varendo_foundation PRIVATE
  program_folder.h program_folder.cpp
  amount_words.h amount_words.cpp
  file_version.h file_version.cpp
  ansi_text.h ansi_text.cpp
  password_hash.h password_hash.cpp
  text_codec.h text_codec.cpp
  network_utils.h network_utils.cpp
  curl_runtime.h curl_runtime.cpp
  ini_file.h ini_file.cpp
  installation_settings.h installation_settings.cpp
  protected_values.h protected_values.cpp
  update_signature.h update_signature.cpp
  messages.h messages.cpp
  recording_presenter.h recording_presenter.cpp
  properties.h properties.cpp
  program_user.h program_user.cpp
)
# Every executable that links the library carries the version stamp GetFileVersionText reads.
target_link_options(varendo_foundation INTERFACE "LINKER:--undefined=varendo_file_version_stamp")

target_sources(varendo_foundation_ui PRIVATE
  message_dialogs.h message_dialogs.cpp
)
