// Filled by the message dialogs and the grid component.
namespace varendo { int foundationUiAnchor = 0; }
