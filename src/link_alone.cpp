// The program each layer's library is linked into on its own (samloc_<layer>_alone), so that a
// reference to a layer it does not link fails to build.
int main() {
  return 0;
}
