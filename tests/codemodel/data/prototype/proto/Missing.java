package proto;

// Compiled with the others but left out of the jar: the prototype cannot resolve it.
public interface Missing {
}
