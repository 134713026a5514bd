// Keeps a library buildable while none of its folders holds a source yet.
