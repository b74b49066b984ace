// The ncursesw backend is being built.
