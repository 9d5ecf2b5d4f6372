<%@ page contentType="text/html" %>
<%@ taglib prefix="c" uri="http://java.sun.com/jsp/jstl/core" %>
<html>
<body>
<% int n = 3; %>
  <h1><%= n %> items</h1>
  <c:forEach var="i" begin="1" end="3">
    <p>${i}</p>
  </c:forEach>
  <jsp:include page="footer.jsp"/>
</body>
</html>
