class A<T extends List<T>, U extends Number & Comparable<U>> {
    Map<String, List<Integer>> a;
    A<B<C<D>>> b;
    List<? extends Number> c;
    List<? super Integer> d;
    List<int> e;
    Map<K<V>, W> f;
    A<B<C> g;
    int h;
}
